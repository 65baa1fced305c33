// The native value store of QuorTools: keys and values enciphered by the kit's cipher, a
// synchronous form and an asynchronous one whose operations on one key run one after another.
#include <algorithm>

#include "core/aes.h"
#include "core/quor_tools.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Quorvik {

using Cryptography::AES;

namespace {

// Game callbacks run at the service's boundary: one that throws is logged and the key's queue
// still moves on.
template <class F, class... A>
void CallBack(const char* where, const F& callback, A&&... args) {
  // An empty std::function would throw when called; SetValueAsync has one by default.
  if (!callback) return;
  try {
    callback(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string(where) + ": the callback failed: " + e.what());
  } catch (...) {
    kiln::Debug::LogError(std::string(where) + ": the callback failed");
  }
}

// Exceptions pass through to the caller, and each synchronous operation catches them itself.
std::string Encipher(const std::string& text) {
  return QuorTools::encipher_for_tests ? QuorTools::encipher_for_tests(text) : AES::Encrypt(text);
}

}  // namespace

void QuorTools::SetValue(const std::string& key, const std::string& value) {
  if (!bridge_) return;
  // Both texts are enciphered before the bridge is called, so a failure on the value cannot leave
  // a half-made store request.
  std::string k, v;
  try {
    k = Encipher(key);
    v = Encipher(value);
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("QuorTools::SetValue: ") + e.what() + "; nothing is stored");
    return;
  }
  bridge_->SetValue(k, v);
}

std::string QuorTools::GetValue(const std::string& key, const std::string& default_value) {
  if (!bridge_) return default_value;
  try {
    // The default travels to the library unenciphered and may come back as it is; when deciphering
    // it throws, the handler returns that same default. Nothing is logged, because a missing key
    // is an ordinary case.
    return AES::Decrypt(bridge_->GetValue(Encipher(key), default_value));
  } catch (const std::exception&) {
    return default_value;  // also the library's answer for a key it does not hold
  }
}

void QuorTools::RemoveValue(const std::string& key) {
  if (!bridge_) return;
  try {
    bridge_->RemoveValue(Encipher(key));
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("QuorTools::RemoveValue: ") + e.what() + "; nothing is removed");
  }
}

std::shared_ptr<kiln::Task<std::string>> QuorTools::EncryptAsync(const std::string& text) {
  // Copied at the call, so the task keeps using this hook even if the static one is replaced or
  // reset meanwhile.
  auto encipher = encipher_for_tests;
  return kiln::Tasks::Run([text, encipher]() -> std::string {
    try {
      return encipher ? encipher(text) : AES::Encrypt(text);
    } catch (const std::exception&) {
      // The empty text is the failure signal that GetRoutine and SetRoutine test for.
      return "";
    }
  });
}

// A failure is folded into the default, so the caller cannot tell it from a stored value equal to
// the default.
std::shared_ptr<kiln::Task<std::string>> QuorTools::DecryptAsync(const std::string& text, const std::string& default_value) {
  return kiln::Tasks::Run([text, default_value]() -> std::string {
    try {
      return AES::Decrypt(text);
    } catch (const std::exception&) {
      return default_value;
    }
  });
}

// When the operation is refused, the callback runs before this method returns; otherwise it runs
// later from the routine. Callers must cope with both orders.
void QuorTools::GetValueAsync(const std::string& key, std::function<void(const std::string&)> callback,
                              const std::string& default_value) {
  auto cb = callback;
  if (!AddCoroutineToList(key, [key, callback, default_value] { return GetRoutine(key, callback, default_value); }))
    CallBack("QuorTools::GetValueAsync", cb, default_value);
}

void QuorTools::SetValueAsync(const std::string& key, const std::string& value, std::function<void(bool)> callback) {
  auto cb = callback;
  if (!AddCoroutineToList(key, [key, value, callback] { return SetRoutine(key, value, callback); }))
    CallBack("QuorTools::SetValueAsync", cb, false);
}

// The front of a key's deque is the operation now running, and it stays there until
// OnOperationEnded removes it. Three calls on one key make the deque 1, 2 and 3 long, but only the
// first starts a coroutine here. Queues are found by the plain key, while answers are matched by
// the enciphered one. False means nothing was queued and the routine will not run.
bool QuorTools::AddCoroutineToList(const std::string& key, Operation routine) {
  QuorTools* owner = instance_.get();
  if (!owner || !owner->gameObject()->activeInHierarchy() || !bridge_) return false;
  auto it = pending_operations.find(key);
  if (it != pending_operations.end()) {
    it->second.push_back(std::move(routine));
    return true;
  }
  // Queued before it is started, so that a routine ending early finds its own entry to remove;
  // otherwise the entry would stay behind and block the key.
  pending_operations[key].push_back(routine);
  owner->StartCoroutine(routine());
  return true;
}

// Each routine must call this once on every way out, after its callback. A missed call would stall
// the key's queue, and a second one would remove an operation still running.
void QuorTools::OnOperationEnded(const std::string& key) {
  auto it = pending_operations.find(key);
  if (it == pending_operations.end()) return;
  it->second.pop_front();
  if (it->second.empty()) {
    // The entry is erased when empty, because AddCoroutineToList takes its mere presence to mean
    // that an operation is running.
    pending_operations.erase(it);
    return;
  }
  // A copy, because the started routine may end and pop the deque's front while it is still in
  // use.
  Operation next = it->second.front();
  if (QuorTools* owner = instance_.get()) owner->StartCoroutine(next());
}

// Polls receivedAsyncValues once per frame. The result goes through `out`, which stays empty on a
// time-out, while an answer whose value is "" still fills it.
kiln::Routine QuorTools::AwaitAnswer(std::string operation, std::string encrypted_key,
                                     std::shared_ptr<std::optional<std::string>> out) {
  const double deadline = kiln::Time::realtimeSinceStartupAsDouble() + ASYNC_TIMEOUT;
  for (;;) {
    auto it = std::find_if(receivedAsyncValues.begin(), receivedAsyncValues.end(), [&](const Tools::QuorToolsAsyncData& d) {
      return d.key == encrypted_key && d.operation == operation;
    });
    // Looked for before the deadline is checked, so an answer that came during a long frame still
    // counts: with polls at 4.9 s and 5.3 s, one arriving at 5.1 s is taken. It is erased so that
    // the next operation on the key cannot read it.
    if (it != receivedAsyncValues.end()) {
      *out = it->value;
      receivedAsyncValues.erase(it);
      co_return;
    }
    if (kiln::Time::realtimeSinceStartupAsDouble() >= deadline) {
      // Tells TryInvokeEvent to drop the matching answer if it still comes.
      late_answers.emplace_back(operation, encrypted_key);
      kiln::Debug::LogWarning("QuorTools: the library did not answer a \"" + operation + "\" within " +
                              std::to_string(static_cast<int>(ASYNC_TIMEOUT)) + " s; the operation gives its default");
      co_return;
    }
    co_await kiln::NextFrame{};
  }
}

// Enciphers the key, sends the request, waits for the answer, deciphers it and calls back. The
// parameters are taken by value because the coroutine outlives the call that started it.
kiln::Routine QuorTools::GetRoutine(std::string key, std::function<void(const std::string&)> callback, std::string default_value) {
  auto encrypting = EncryptAsync(key);
  while (!encrypting->IsCompleted()) co_await kiln::NextFrame{};
  std::string encrypted_key = encrypting->Result();
  // The bridge is tested again because it may have been replaced or reset during the frames spent
  // waiting.
  if (encrypted_key.empty() || !bridge_) {
    kiln::Debug::LogError("QuorTools::GetValueAsync: enciphering the key failed; the default is called back");
    CallBack("QuorTools::GetValueAsync", callback, default_value);
    OnOperationEnded(key);
    co_return;
  }
  bridge_->GetValueAsync(encrypted_key, default_value);
  auto answer = std::make_shared<std::optional<std::string>>();
  co_await AwaitAnswer(Tools::QuorToolsAsyncData::EVENT_GET, encrypted_key, answer);
  if (!*answer) {
    CallBack("QuorTools::GetValueAsync", callback, default_value);
    OnOperationEnded(key);
    co_return;
  }
  // Together with the wait after deciphering, this puts at least two frames between the answer and
  // the callback.
  co_await kiln::NextFrame{};
  auto decrypting = DecryptAsync(**answer, default_value);
  while (!decrypting->IsCompleted()) co_await kiln::NextFrame{};
  co_await kiln::NextFrame{};
  // The callback comes before the queue moves on, so a new request it makes on the same key is
  // queued behind those already waiting.
  CallBack("QuorTools::GetValueAsync", callback, decrypting->Result());
  OnOperationEnded(key);
}

kiln::Routine QuorTools::SetRoutine(std::string key, std::string value, std::function<void(bool)> callback) {
  // Both tasks are started before either is waited for, and the loop ends once both are done.
  auto encrypting_key = EncryptAsync(key);
  auto encrypting_value = EncryptAsync(value);
  while (!encrypting_key->IsCompleted() || !encrypting_value->IsCompleted()) co_await kiln::NextFrame{};
  std::string encrypted_key = encrypting_key->Result(), encrypted_value = encrypting_value->Result();
  if (encrypted_key.empty() || encrypted_value.empty() || !bridge_) {
    kiln::Debug::LogError("QuorTools::SetValueAsync: enciphering failed; nothing is sent and false is called back");
    CallBack("QuorTools::SetValueAsync", callback, false);
    OnOperationEnded(key);
    co_return;
  }
  bridge_->SetValueAsync(encrypted_key, encrypted_value);
  auto ack = std::make_shared<std::optional<std::string>>();
  co_await AwaitAnswer(Tools::QuorToolsAsyncData::EVENT_SET, encrypted_key, ack);
  // Only the arrival of a "set" answer counts as success; its value text is not examined.
  if (!*ack) {
    CallBack("QuorTools::SetValueAsync", callback, false);
    OnOperationEnded(key);
    co_return;
  }
  co_await kiln::NextFrame{};
  co_await kiln::NextFrame{};
  CallBack("QuorTools::SetValueAsync", callback, true);
  OnOperationEnded(key);
}

}  // namespace Quorvik
