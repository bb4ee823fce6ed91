#include "services/queue/async_action.h"

#include <algorithm>

namespace qv {

AsyncAction::~AsyncAction() {
  // Frees the links this one alone holds one after another: freed recursively, a long chain of
  // queued tasks would take one stack frame per link.
  std::shared_ptr<AsyncAction> next = std::move(_nextAction);
  while (next && next.use_count() == 1) next = std::move(next->_nextAction);
}

void AsyncAction::Action() {
  if (_action) _action();
}

void AsyncAction::NextAction() {
  if (_nextAction) _nextAction->Action();
}

void AsyncAction::OnCompleted(const qv::Action& onCompleted) {
  if (!onCompleted) return;
  if (_completed) onCompleted();
  _onCompleted.push_back(onCompleted);
}

void AsyncAction::OnCompleted(const Callback<void(AsyncAction&)>& onComplete) {
  if (!onComplete) return;
  if (_completed) onComplete(*this);
  _onCompleted.emplace_back([this, onComplete] { onComplete(*this); });
}

void AsyncAction::OffCompleted(const qv::Action& onCompleted) {
  if (_completed) return;
  auto found = std::find(_onCompleted.rbegin(), _onCompleted.rend(), onCompleted);
  if (found != _onCompleted.rend()) _onCompleted.erase(std::next(found).base());
}

void AsyncAction::Complete(std::any value) {
  _value = std::move(value);
  _completed = true;
  _waiting = false;
  // Callbacks subscribed from inside the run have already run once (the operation is complete),
  // so only those present at the start are run here; copies keep each alive while it runs.
  const size_t count = _onCompleted.size();
  for (size_t i = 0; i < count && i < _onCompleted.size(); ++i) {
    qv::Action callback = _onCompleted[i];
    callback();
  }
}

}  // namespace qv
