// Single pings and the best-route race, with lost, late, duplicate and malformed answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/android_customer.h"
#include "platform/game_sdk.h"
#include "platform_fixture.h"

namespace {

using engine::JavaValue;
using qv::AndroidCustomer;
using qv::GameSDK;

constexpr const char* kUtils = AndroidCustomer::ANDROID_UTILS_CLASS_NAME;
constexpr const char* kPingSignature = "(Ljava/lang/String;II)V";

// Builds the record with the time as text, so that a test can also pass times that are no number.
std::string PingResult(const std::string& url, const std::string& time) {
  return nlohmann::json{{"Url", url}, {"PingTime", time}}.dump();
}

class PingTest : public platformtest::PlatformTest {
 protected:
  // Only the class that pings is defined; a test that wants a failure removes it again or makes
  // its method throw.
  void SetUp() override { sim().DefineLenientClass(kUtils); }

  void Reply(const std::string& url, int time) {
    Answer("OnAndroidPingCallBack", PingResult(url, std::to_string(time)));
  }
  // The urls pinged so far, in order.
  std::vector<std::string> Pinged() {
    std::vector<std::string> urls;
    for (const auto& call : sim().calls())
      if (call.method == "ping") urls.push_back(call.args[0].AsString());
    return urls;
  }
  // Writes a race's outcome as one line: the route, its index, its time, then url:time pairs.
  // "best(b,1,60,[c:-1 a:80 b:60])" means that b, at index 1 of the given list, won with 60 ms.
  // The callback holds this fixture, so it must not run after the test.
  GameSDK::BestRoutCallBack Best() {
    return [this](const std::string& rout, int32_t index, int32_t time, const std::vector<std::string>& urls,
                  const std::vector<int32_t>& times) {
      std::string line = "best(" + rout + "," + std::to_string(index) + "," + std::to_string(time) + ",[";
      for (size_t i = 0; i < urls.size(); ++i) line += (i ? " " : "") + urls[i] + ":" + std::to_string(times[i]);
      results.push_back(line + "])");
    };
  }
  // Each race sends three pings of 1000 ms per address; a targetTime of -1 stands for no target.
  void Race(std::vector<std::string> routs, std::optional<std::vector<int32_t>> delays, std::vector<int32_t> groups,
            int groupCount, int targetTime = -1) {
    sdk().FindBestRout(routs, delays, groups, groupCount, 3, 1000, targetTime, Best());
  }
  std::vector<std::string> results;
};

TEST_F(PingTest, APingWithoutNetworkAnswersLostAtOnce) {
  engine().mutable_app().internetReachability = engine::NetworkReachability::NotReachable;
  EXPECT_FALSE(sdk().Ping("10.0.0.1", 3, 1000, recorder.IntInt("ping")));
  // A lost ping gives -1 for both numbers, while an answered one gives its time and 0. With no
  // network the callback runs inside the call and Android is not asked.
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ping(-1,-1)"}));
  EXPECT_TRUE(sim().calls().empty());
}

TEST_F(PingTest, APingWaitsForTheAnswerOfItsUrl) {
  engine().mutable_app().internetReachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  EXPECT_TRUE(sdk().Ping("10.0.0.1", 3, 500, recorder.IntInt("ping")));
  EXPECT_EQ(LastCall().signature, kPingSignature);
  // The timeout goes to Android in whole seconds, rounded down but at least 1: 500 ms becomes 1
  // and 2500 ms becomes 2.
  EXPECT_EQ(LastCall().args, (std::vector<JavaValue>{std::string("10.0.0.1"), 3, 1})) << "500 ms ping 1 second";
  // The same url is asked again while the first ping waits. Requests are kept by url, so a single
  // callback gets the 42.
  sdk().Ping("10.0.0.1", 3, 2500, recorder.IntInt("ping"));
  EXPECT_EQ(LastCall().args[2], JavaValue(2));
  Reply("10.0.0.2", 10);  // another url
  Reply("10.0.0.1", 42);
  Reply("10.0.0.1", 43);  // a second answer no longer waits
  Frames(1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ping(42,0)"}));
}

TEST_F(PingTest, AFailedPingAnswersLostButReportsTheNetwork) {
  sim().RemoveClass(kUtils);
  // The result tells whether there was a network, not whether the ping worked; the loss is
  // reported through the callback.
  EXPECT_TRUE(sdk().Ping("10.0.0.1", 3, 1000, recorder.IntInt("ping")));
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ping(-1,-1)"}));
  EXPECT_TRUE(log_.Contains("GameSDK.Ping failed"));
}

TEST_F(PingTest, MalformedRecordsAreDropped) {
  sdk().Ping("a", 1, 1000, recorder.IntInt("ping"));
  // Covers text that is no JSON, JSON that is no object, absent members, a url that is no string,
  // and times that are empty, have trailing letters, overflow or carry a fraction. None of them
  // may use up the waiting ping.
  for (const std::string& bad :
       {std::string("not json"), std::string("[]"), std::string("{}"), std::string("{\"Url\":\"a\"}"),
        std::string("{\"Url\":1,\"PingTime\":\"5\"}"), PingResult("a", "x"), PingResult("a", "5ms"),
        PingResult("a", ""), PingResult("a", "99999999999"), std::string("{\"Url\":\"a\",\"PingTime\":5.5}")})
    Answer("OnAndroidPingCallBack", bad);
  Frames(1);
  EXPECT_TRUE(recorder.got().empty());
  // The time may also come as a JSON integer, not only as text, and the ping is still there to
  // take it.
  Answer("OnAndroidPingCallBack", "{\"Url\":\"a\",\"PingTime\":17}");
  Frames(1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ping(17,0)"}));
}

TEST_F(PingTest, NoGroupsAnswerAtOnceWithNoRoute) {
  Race({"a", "b"}, std::nullopt, {2, 5}, 0);
  // With a count of 2 the races look at groups 0 and 1. Both routes lie in groups 2 and 5, so
  // nothing is pinged and the answer is empty, just as with a count of 0.
  Race({"a", "b"}, std::nullopt, {2, 5}, 2);
  EXPECT_EQ(results, (std::vector<std::string>{"best(,-1,-1,[])", "best(,-1,-1,[])"}));
  EXPECT_TRUE(sim().calls().empty());
  EXPECT_EQ(log_.Count("Ping IFindBestRout_Android Cost Time "), 2);
}

TEST_F(PingTest, TheSmallestTimePlusHandicapWinsAndATieKeepsTheEarlierRoute) {
  // Times are compared with the handicap added: a has 30 + 0 = 30 and b has 20 + 20 = 40, so a
  // wins although b answered faster.
  Race({"a", "b"}, std::vector<int32_t>{0, 20}, {0, 0}, 1);
  Reply("b", 20);
  Reply("a", 30);
  Frames(3, 0.1);
  // Now b has 20 + 10 = 30, a tie with a, and the lower index is kept even though b answered
  // first. The reported time is the measured one, without the handicap.
  Race({"a", "b"}, std::vector<int32_t>{0, 10}, {0, 0}, 1);
  Reply("b", 20);
  Reply("a", 30);
  Frames(3, 0.1);
  EXPECT_EQ(results, (std::vector<std::string>{"best(a,0,30,[a:30 b:20])", "best(a,0,30,[a:30 b:20])"}));
  EXPECT_TRUE(log_.Contains("Ping a 1000 30 0"));
}

TEST_F(PingTest, MeetingTheTargetEndsTheRaceAfterThatGroup) {
  Race({"a", "b", "c"}, std::nullopt, {0, 0, 1}, 2, 200);
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"a", "b"}));
  Reply("a", 40);
  // The lost route's -1 is below any target but is no time; it is a's 40, within the target of
  // 200, that ends the race.
  Reply("b", -1);
  Frames(3, 0.1);
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"a", "b"})) << "the second group is never pinged";
  EXPECT_EQ(results, (std::vector<std::string>{"best(a,0,40,[a:40 b:-1])"}));
}

TEST_F(PingTest, WithoutATargetEveryGroupIsPingedAndUnansweredRoutesAreNeverChosen) {
  Race({"a", "b", "c"}, std::vector<int32_t>{0, 0, 0}, {1, 1, 0}, 2);
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"c"})) << "groups in order: group 0 first";
  Reply("c", -1);
  Frames(2, 0.1);
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"c", "a", "b"}));
  Reply("a", 80);
  Reply("b", 60);
  Frames(2, 0.1);
  // The index counts in the list given to the race, while the urls and times come in the order
  // pinged: c from group 0, then a and b.
  EXPECT_EQ(results, (std::vector<std::string>{"best(b,1,60,[c:-1 a:80 b:60])"}));
}

TEST_F(PingTest, AnAddressListedTwiceCompletesWithOneAnswerAndRepeatsChangeNothing) {
  // Both entries of "a" take the first answer, 50. With their handicaps they stand at 50 and 55,
  // so index 0 wins.
  Race({"a", "a", "b"}, std::vector<int32_t>{0, 5, 0}, {0, 0, 0}, 1);
  Reply("a", 50);
  Reply("a", 10);  // a repeat: both entries already hold 50
  Reply("b", 70);
  Frames(3, 0.1);
  EXPECT_EQ(results, (std::vector<std::string>{"best(a,0,50,[a:50 a:50 b:70])"}));
}

TEST_F(PingTest, ASinglePingAndABatchOfTheSameUrlBothGetItsAnswer) {
  sdk().Ping("a", 1, 1000, recorder.IntInt("ping"));
  Race({"a"}, std::nullopt, {0}, 1);
  // One answer serves two waiting lists, the single ping and the batch; neither may take it away
  // from the other.
  Reply("a", 33);
  Frames(2, 0.1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ping(33,0)"}));
  EXPECT_EQ(results, (std::vector<std::string>{"best(a,0,33,[a:33])"}));
}

TEST_F(PingTest, AnswersThatNeverComeCountAsLostOnceTheBatchTimedOut) {
  // Three pings of one second each, and a margin: the group waits a little over 4 seconds.
  Race({"a", "b", "c"}, std::nullopt, {0, 0, 1}, 2);
  Reply("a", 25);
  // 38 frames of 0.1 s make 3.8 s, still short of the limit. The four frames further down bring it
  // to 4.2 s, past it, and group 1 is pinged.
  Frames(38, 0.1);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"a", "b"}));
  Frames(4, 0.1);
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"a", "b", "c"})) << "the race moved on";
  Reply("b", 5);  // late: its group was given up
  Reply("c", 90);
  Frames(2, 0.1);
  // The late 5 for b is not entered: b keeps the -1 it got when its group timed out, otherwise it
  // would have beaten a's 25.
  EXPECT_EQ(results, (std::vector<std::string>{"best(a,0,25,[a:25 b:-1 c:90])"}));
}

TEST_F(PingTest, ASecondRaceStopsTheFirstWhichNeverAnswersAndPingsAtOnce) {
  Race({"a"}, std::nullopt, {0}, 1);
  // Only one race runs at a time. Starting this one drops the first without calling its callback,
  // and its batch must be cleared too, or b could not be pinged before the old batch timed out.
  Race({"b"}, std::nullopt, {0}, 1);
  EXPECT_EQ(Pinged(), (std::vector<std::string>{"a", "b"})) << "the stopped race's batch made way";
  Reply("a", 1);  // late answer of the stopped race
  Reply("b", 9);
  Frames(3, 0.1);
  EXPECT_EQ(results, (std::vector<std::string>{"best(b,0,9,[b:9])"}));
}

TEST_F(PingTest, AFailedBatchFinishesItsGroupAndLeavesNothingPending) {
  sim().SetStaticThrows(kUtils, "ping", kPingSignature, "java.lang.RuntimeException", "no socket");
  Race({"a", "b"}, std::nullopt, {0, 1}, 2);
  // Both groups fail within the call, so the answer is there before any frame. No entry is left in
  // the lists, not even one with -1.
  EXPECT_EQ(results, (std::vector<std::string>{"best(,-1,-1,[])"}));
  EXPECT_FALSE(AndroidCustomer::INSTANCE().pingsPending());
}

TEST_F(PingTest, ListsShorterThanTheGroupsOrNegativeCountsAreErrors) {
  // A valid race runs first to show that the bad arguments below are refused before it is stopped.
  // They are more groups than routes, fewer handicaps than routes, a negative group count and a
  // negative group number.
  Race({"a"}, std::nullopt, {0}, 1);
  EXPECT_THROW(Race({"a"}, std::nullopt, {0, 0}, 1), std::invalid_argument);
  EXPECT_THROW(Race({"a", "b"}, std::vector<int32_t>{0}, {0, 0}, 1), std::invalid_argument);
  EXPECT_THROW(Race({"a"}, std::nullopt, {0}, -1), std::invalid_argument);
  EXPECT_THROW(Race({"a"}, std::nullopt, {-1}, 1), std::invalid_argument);
  Reply("a", 12);
  Frames(2, 0.1);
  EXPECT_EQ(results, (std::vector<std::string>{"best(a,0,12,[a:12])"})) << "the running race went on";
}

}  // namespace
