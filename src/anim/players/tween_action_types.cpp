/*
 * Builds a table, keyed by module and then by full name, of the action types and the setters
 * stored calls may make on them, and answers lookups in it. MakeTypes fills it through
 * ActionTypeBuilder, which turns a member function pointer into a list of parameter types and a
 * closure that unpacks std::any values. A caller gets a type from Find, picks one of its setters
 * with FindSetter by name and exact types, and runs the closure on an action of that same type.
 */
#include "anim/players/tween_action_types.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "anim/action_graphic.h"
#include "anim/action_position.h"
#include "anim/action_rect.h"
#include "anim/action_spine.h"
#include "anim/action_transform.h"
#include "designer/type_internal_util.h"
#include "engine/core/reflection.h"

namespace qv::UAnimation {

namespace {

using Types = std::map<std::string, std::map<std::string, TweenActionType, std::less<>>, std::less<>>;

// Adds action type T and its setters to the list.
template <class T>
class ActionTypeBuilder {
 public:
  // Creates the entry on first use of the name, or reaches the existing one. Map nodes do not
  // move, so the reference kept in type_ stays valid while later types are added.
  ActionTypeBuilder(Types& types, const char* fullName)
      : type_(types[std::string(UDesign::kMainCodeModule)]
                  .try_emplace(fullName, fullName, std::string(UDesign::kMainCodeModule), ActionType::Of<T>())
                  .first->second) {}

  // R is deduced and the result dropped, so a setter may return anything, such as a reference for
  // chaining. An overloaded setter needs a cast at the call, since its bare name does not say
  // which overload is meant.
  template <class R, class... A>
  ActionTypeBuilder& Setter(std::string name, R (T::*setter)(A...)) {
    // Decay drops references and const, so a parameter declared const std::string& is matched as
    // std::string.
    type_.AddSetter(std::move(name), {{std::type_index(typeid(std::decay_t<A>))...},
                                      [setter](IAction& action, const std::vector<std::any>& args) {
                                        // Must come before the call: Call indexes args without a
                                        // bounds check.
                                        if (args.size() != sizeof...(A))
                                          throw std::invalid_argument("wrong number of arguments");
                                        // The cast is unchecked, so the action has to be a T, that
                                        // is, one made from this entry's type().
                                        Call(static_cast<T&>(action), setter, args, std::index_sequence_for<A...>{});
                                      }});
    return *this;
  }

 private:
  template <class R, class... A, size_t... I>
  static void Call(T& self, R (T::*setter)(A...), const std::vector<std::any>& args, std::index_sequence<I...>) {
    (self.*setter)(engine::detail::TypedArgument<A>(args[I])...);
  }

  TweenActionType& type_;
};

// The action types whose settings are plain values; PathTo and ValueTo take functions, which
// stored data cannot give.
Types MakeTypes() {
  Types types;
  ActionTypeBuilder<Fade>(types, "UAnimation.Fade")
      .Setter("From", &Fade::From)
      .Setter("To", &Fade::To)
      .Setter("SetAlphaTo", &Fade::SetAlphaTo);
  ActionTypeBuilder<GroupFadeTo>(types, "UAnimation.GroupFadeTo")
      .Setter("From", &GroupFadeTo::From)
      .Setter("To", &GroupFadeTo::To);
  ActionTypeBuilder<GraphicColorTo>(types, "UAnimation.GraphicColorTo").Setter("To", &GraphicColorTo::To);
  ActionTypeBuilder<ImageFill>(types, "UAnimation.ImageFill")
      .Setter("From", &ImageFill::From)
      .Setter("To", &ImageFill::To);
  ActionTypeBuilder<MoveTo>(types, "UAnimation.MoveTo")
      .Setter("From", &MoveTo::From)
      .Setter("FromObject", &MoveTo::FromObject)
      .Setter("To", &MoveTo::To)
      .Setter("ToObject", &MoveTo::ToObject)
      .Setter("ToX", &MoveTo::ToX)
      .Setter("ToY", &MoveTo::ToY)
      .Setter("FromX", &MoveTo::FromX)
      .Setter("FromY", &MoveTo::FromY)
      .Setter("EaseOnly", &MoveTo::EaseOnly);
  ActionTypeBuilder<Move>(types, "UAnimation.Move").Setter("To", &Move::To);
  ActionTypeBuilder<Circle>(types, "UAnimation.Circle")
      .Setter("SetCenter", &Circle::SetCenter)
      .Setter("SetRadius", &Circle::SetRadius)
      .Setter("From", &Circle::From)
      .Setter("To", &Circle::To);
  ActionTypeBuilder<AnchorTo>(types, "UAnimation.AnchorTo").Setter("From", &AnchorTo::From).Setter("To", &AnchorTo::To);
  ActionTypeBuilder<RectTransformSize>(types, "UAnimation.RectTransformSize").Setter("To", &RectTransformSize::To);
  ActionTypeBuilder<SpineFadeTo>(types, "UAnimation.SpineFadeTo")
      .Setter("From", &SpineFadeTo::From)
      .Setter("To", &SpineFadeTo::To)
      .Setter("SetAlphaTo", &SpineFadeTo::SetAlphaTo);
  ActionTypeBuilder<RotateTo>(types, "UAnimation.RotateTo").Setter("From", &RotateTo::From).Setter("To", &RotateTo::To);
  ActionTypeBuilder<ScaleTo>(types, "UAnimation.ScaleTo").Setter("From", &ScaleTo::From).Setter("To", &ScaleTo::To);
  return types;
}

}  // namespace

// Compares types in order and without conversions: a stored int does not find a setter that takes
// a float. If two entries were equal, the one added first would win.
const TweenActionType::Setter* TweenActionType::FindSetter(std::string_view name,
                                                           const std::vector<std::type_index>& parameters) const {
  auto [from, to] = setters_.equal_range(name);
  for (auto it = from; it != to; ++it)
    if (it->second.parameters == parameters) return &it->second;
  return nullptr;
}

void TweenActionType::AddSetter(std::string name, Setter setter) {
  setters_.emplace(std::move(name), std::move(setter));
}

const TweenActionType* TweenActionType::Find(std::string_view module, std::string_view fullName) {
  // Built once and kept until the program ends, so callers may hold the returned pointers. The
  // transparent comparators let string_view keys be looked up without building strings.
  static const Types types = MakeTypes();
  const auto m = types.find(module);
  if (m == types.end()) return nullptr;
  const auto t = m->second.find(fullName);
  return t == m->second.end() ? nullptr : &t->second;
}

}  // namespace qv::UAnimation
