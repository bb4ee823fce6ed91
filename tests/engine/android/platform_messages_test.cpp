/*
 * Sends text messages to a named object and receiver, runs frames by hand, and checks what a
 * recording component got. Send only queues a message and the frame step delivers it, so the tests
 * send first, then call Frames, then look at the recorder or the log. The fixture puts the
 * recorder on an object called Target, and messages find it by that name. The same queue carries
 * the follow-up messages that the simulator posts for a Java call.
 */
#include "engine/android/platform_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/android_java_class.h"
#include "engine/android/android_simulator.h"
#include "engine/core/component.h"
#include "support/engine_test.h"

namespace {

using engine::AndroidSimulator;
using engine::PlatformMessage;
using engine::PlatformMessages;

// Receives "OnAnswer" and "OnThrow"; records what it got.
class Recorder : public engine::Behaviour, public engine::PlatformMessageReceiver {
 public:
  bool ReceivePlatformMessage(std::string_view name, const std::string& text) override {
    // Throws before anything is recorded, so a failed message leaves no entry in got.
    if (name == "OnThrow") throw std::runtime_error("receiver broke");
    // Returning false means that no receiver of this name exists here; the log then says "it has
    // no receiver OnMissing".
    if (name != "OnAnswer") return false;
    got.push_back(text);
    // Sends from inside a delivery, so the queue grows while it is being worked through. The text
    // "later" does not match "again", so the chain stops after one extra message.
    if (text == "again") PlatformMessages::Current().Send("Target", "OnAnswer", "later");
    return true;
  }
  // Would leave its text in got if knowing a method's name were enough to reach it.
  void NotAReceiver() { got.push_back("reached by name"); }
  std::vector<std::string> got;
};

class PlatformMessagesTest : public qvtest::EngineTest {
 protected:
  void SetUp() override { recorder = engine().CreateGameObject("Target")->AddComponent<Recorder>(); }
  PlatformMessages& messages() { return PlatformMessages::Current(); }
  Recorder* recorder = nullptr;
};

TEST_F(PlatformMessagesTest, MessagesArriveInTheNextFrameInTheOrderSent) {
  messages().Send("Target", "OnAnswer", "one");
  messages().Send("Target", "OnAnswer", "two");
  EXPECT_TRUE(recorder->got.empty()) << "never during the call that sent them";
  EXPECT_EQ(messages().pending(), 2u);
  Frames(1);
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(messages().pending(), 0u);
}

TEST_F(PlatformMessagesTest, AnswersSentWhileDeliveringWaitForTheNextFrame) {
  messages().Send("Target", "OnAnswer", "again");
  Frames(1);
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"again"}));
  Frames(1);
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"again", "later"}));
}

TEST_F(PlatformMessagesTest, NamesThatAreNoReceiversAreRefusedAndLoggedWithoutTheirText) {
  const std::vector<PlatformMessage> refused = {
      {"Target", "NotAReceiver", "secret-token"},  // a method, but no receiver name
      {"Target", "OnMissing", "secret-token"},     // a receiver name nobody offers
      {"Target", "On", "secret-token"},
      {"Nobody", "OnAnswer", "secret-token"},  // no such object
  };
  for (const PlatformMessage& m : refused) messages().Send(m.target, m.receiver, m.text);
  Frames(1);
  EXPECT_TRUE(recorder->got.empty());
  // This name is refused for its form, whereas OnMissing has the right form and fails only once
  // the object has been asked.
  EXPECT_TRUE(log_.Contains("'NotAReceiver' is not a receiver name"));
  EXPECT_TRUE(log_.Contains("it has no receiver OnMissing"));
  EXPECT_TRUE(log_.Contains("no object named Nobody"));
  EXPECT_FALSE(log_.Contains("secret-token"));
}

TEST_F(PlatformMessagesTest, AFailingReceiverIsLoggedAndTheNextMessagesStillArrive) {
  messages().Send("Target", "OnThrow", "x");
  messages().Send("Target", "OnAnswer", "after");
  Frames(1);
  EXPECT_TRUE(log_.Contains("Target.OnThrow failed: receiver broke"));
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"after"}));
}

TEST_F(PlatformMessagesTest, TheSimulatorAnswersCallsLaterAsMessages) {
  // The call itself returns true at once; the listed messages are queued by it and arrive with the
  // next frame, in list order.
  AndroidSimulator::Current().SetStaticAnswer("com.example.Store", "buy", "(Ljava/lang/String;)Z", true,
                                              {{"Target", "OnAnswer", "bought"}, {"Target", "OnAnswer", "receipt"}});
  EXPECT_TRUE(engine::AndroidJavaClass("com.example.Store").CallStatic<bool>("buy", std::string("gem")));
  EXPECT_TRUE(recorder->got.empty());
  Frames(1);
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"bought", "receipt"}));
}

TEST_F(PlatformMessagesTest, OtherThreadsMaySendAndTheMainThreadDelivers) {
  // Fetched once on the test's thread and shared by reference, so the senders use this very queue.
  PlatformMessages& queue = messages();
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&queue, t] {
      for (int i = 0; i < 50; ++i) queue.Send("Target", "OnAnswer", std::to_string(t));
    });
  }
  // Joining before the frame makes sure that all 4 x 50 sends are queued; a late sender would
  // leave fewer than 200 to deliver.
  for (std::thread& s : senders) s.join();
  Frames(1);
  ASSERT_EQ(recorder->got.size(), 200u);
  // Messages of different threads may interleave in any order, so only the count for each thread
  // is compared.
  std::vector<int> perThread(4);
  for (const std::string& text : recorder->got) ++perThread[std::stoi(text)];
  EXPECT_EQ(perThread, (std::vector<int>{50, 50, 50, 50}));
}

}  // namespace
