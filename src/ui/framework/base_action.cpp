#include "ui/framework/base_action.h"

namespace qv {

void BaseAction::Play(engine::GameObject* /*target*/, const std::string& /*param*/) {}

void BaseAction::Read(const nlohmann::json& /*document*/) {}

void BaseAction::Write(nlohmann::json& /*document*/) const {}

}  // namespace qv
