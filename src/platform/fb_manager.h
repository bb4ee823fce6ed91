// The social network's facade: login, link sharing and app invitations, inert in this build.
// Its operations accept their arguments and do nothing (a logout answers at once), so scripts
// may call them safely. A component on a kept scene object named and tagged "FBManager"; a
// second one made while one is live destroys its own object. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "services/queue/callback.h"

namespace qv {

class FBManager : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "FBManager";  // also its tag

  // The live component; else the one on the object tagged "FBManager" (added when missing);
  // else a new object "FBManager" with that tag.
  static FBManager* INSTANCE();

  // Destroys this object when another manager is live; else keeps it across scene loads.
  void Awake() override;

  void CallInit() {}
  void Init(const std::string&) {}
  void CallFBLogin() {}
  void CallFBLoginForPublish() {}
  // Invokes `onLogout` at once.
  void CallFBLogout(Action onLogout);
  // `shareCallBack` is never invoked.
  void ShareLink(const std::string& contentUrl, const std::string& contentTitle, const std::string& contentDesc,
                 const std::string& photoUrl, Callback<void(bool)> shareCallBack);
  // `inviteCallBack` is never invoked.
  void AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                 Callback<void(bool)> inviteCallBack);

  const std::string& UserId() const { return _userId; }
  const std::string& UserName() const { return _userName; }
  const std::string& Email() const { return _email; }

  // Set by scripts; never invoked in this build.
  Action onInitComplete;
  Action onHideGame;
  Callback<void(int32_t)> onLogin;

 private:
  std::string _userId;
  std::string _userName;
  std::string _email;
};

}  // namespace qv
