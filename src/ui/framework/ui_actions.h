// The designer actions of the UI framework: show, hide or load a unit, and show, back to or hide
// pages, each on the current UI scene. A name left empty in the asset is taken from the way's
// parameter. Main thread only.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "resources/refs/object_light_ref.h"
#include "ui/framework/base_action.h"
#include "ui/framework/ui_page_types.h"

namespace qv {

class UIAssemblyShowAction : public BaseAction {
 public:
  std::string name;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

class UIAssemblyHideAction : public BaseAction {
 public:
  std::string name;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

// Loads a unit asynchronously, then plays the follow-up action (when set) with the same target
// and parameter.
class UIAssemblyLoadAction : public BaseAction {
 public:
  ObjectLightRef uiassembly;
  engine::Ref<BaseAction> onCompleteAction;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  // Document form: {"uiassembly": "<guid>"}; the follow-up action is set by code.
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

class UIPageShowAction : public BaseAction {
 public:
  std::string toPageName;
  UIPageShowType mode = UIPageShowType::Single;
  bool async = false;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

class UIPageAsyncShowAction : public BaseAction {
 public:
  UIPageShowType showType = UIPageShowType::Single;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

class UIPageBackAction : public BaseAction {
 public:
  void Play(engine::GameObject* target, const std::string& param) override;
};

class UIPageBackUntilAction : public BaseAction {
 public:
  std::string untilPageName;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

class UIPageHideAction : public BaseAction {
 public:
  bool popStack = true;
  void Play(engine::GameObject* target, const std::string& param) override;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

}  // namespace qv
