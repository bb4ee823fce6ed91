/*
 * Checks static calls from C++ to Java classes against a simulator in place of a device. A test
 * first scripts the simulator with classes, results, exceptions or method bodies, then calls
 * through AndroidJavaClass, which looks a method up by name and by a signature formed from the C++
 * argument and result types. The simulator records the calls that reach a method, and the tests
 * read that list afterwards.
 */
#include "engine/android/android_java_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/android_simulator.h"
#include "support/engine_test.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidSimulator;
using engine::JavaValue;

constexpr const char* kUtils = "com.example.Utils";

class AndroidJavaClassTest : public qvtest::EngineTest {
 protected:
  AndroidSimulator& sim() { return AndroidSimulator::Current(); }

  // The Java class of the exception `call` raises, or "" when it raises none.
  template <class F>
  static std::string JavaErrorOf(F&& call) {
    // Only Java exceptions are turned into a name. Anything else, such as a std::logic_error,
    // passes through and fails the test.
    try {
      call();
    } catch (const AndroidJavaException& e) {
      return e.javaClass();
    }
    return "";
  }
};

TEST_F(AndroidJavaClassTest, AMissingClassCannotBeHandled) {
  EXPECT_EQ(JavaErrorOf([] { AndroidJavaClass cls(kUtils); }), "java.lang.ClassNotFoundException");
  sim().DefineClass(kUtils);
  AndroidJavaClass cls(kUtils);
  EXPECT_EQ(cls.className(), kUtils);
  // The failed lookup counts as well, hence two.
  EXPECT_EQ(sim().classLookups(), 2);
}

TEST_F(AndroidJavaClassTest, CallsFindTheMethodByNameAndSignatureAndAreRecorded) {
  sim().SetStaticResult(kUtils, "getName", "()Ljava/lang/String;", "device-1");
  sim().SetStaticResult(kUtils, "isReady", "(Ljava/lang/String;Z)Z", true);
  sim().SetStaticResult(kUtils, "count", "(ID)I", int32_t{7});
  sim().SetStaticResult(kUtils, "stamp", "(J)J", int64_t{1} << 40);
  sim().SetStaticResult(kUtils, "ratio", "()D", 0.25);
  sim().SetStaticResult(kUtils, "nothing", "()Ljava/lang/String;", nullptr);
  sim().SetStaticResult(kUtils, "log", "(Ljava/lang/String;)V", JavaValue());

  AndroidJavaClass cls(kUtils);
  EXPECT_EQ(cls.CallStatic<std::string>("getName"), "device-1");
  EXPECT_TRUE(cls.CallStatic<bool>("isReady", std::string("x"), true));
  EXPECT_EQ(cls.CallStatic<int32_t>("count", 3, 1.5), 7);
  // 1 << 40 does not fit in 32 bits, so a result cut to an int on the way would show.
  EXPECT_EQ(cls.CallStatic<int64_t>("stamp", int64_t{5}), int64_t{1} << 40);
  EXPECT_EQ(cls.CallStatic<double>("ratio"), 0.25);
  EXPECT_EQ(cls.CallStatic<std::string>("nothing"), "") << "a null String reads as empty";
  // The cast gives the null pointer the type of a C string, so the signature still has a String
  // parameter. Without a result type the call is void.
  cls.CallStatic("log", static_cast<const char*>(nullptr));

  ASSERT_EQ(sim().calls().size(), 7u);
  // Refers into the simulator's own list, so it must be read before ClearCalls. Index 1 is the
  // second call made above.
  const AndroidSimulator::Call& ready = sim().calls()[1];
  EXPECT_EQ(ready.className, kUtils);
  EXPECT_EQ(ready.method, "isReady");
  EXPECT_EQ(ready.signature, "(Ljava/lang/String;Z)Z");
  EXPECT_EQ(ready.args, (std::vector<JavaValue>{"x", true}));
  EXPECT_TRUE(sim().calls().back().args.at(0).isNull()) << "a null pointer passes a null String";
  sim().ClearCalls();
  EXPECT_TRUE(sim().calls().empty());
}

TEST_F(AndroidJavaClassTest, ArgumentsOrResultsOfOtherKindsFindNoMethod) {
  sim().SetStaticResult(kUtils, "isReady", "(Ljava/lang/String;Z)Z", true);
  AndroidJavaClass cls(kUtils);
  // An int 1 in place of a bool asks for (Ljava/lang/String;I)Z, which is not defined. A different
  // result type or a different case in the name misses in the same way.
  EXPECT_EQ(JavaErrorOf([&] { cls.CallStatic<bool>("isReady", std::string("x"), 1); }), "java.lang.NoSuchMethodError");
  EXPECT_EQ(JavaErrorOf([&] { cls.CallStatic<std::string>("isReady", std::string("x"), true); }),
            "java.lang.NoSuchMethodError");
  EXPECT_EQ(JavaErrorOf([&] { cls.CallStatic<bool>("isready", std::string("x"), true); }),
            "java.lang.NoSuchMethodError");
  // A failed lookup leaves no record, unlike a method that is found and then throws.
  EXPECT_TRUE(sim().calls().empty());
}

TEST_F(AndroidJavaClassTest, ExceptionsRaisedOnTheJavaSideReachTheCaller) {
  sim().SetStaticThrows(kUtils, "getName", "()Ljava/lang/String;", "java.lang.SecurityException", "no permission");
  AndroidJavaClass cls(kUtils);
  try {
    cls.CallStatic<std::string>("getName");
    // Without this, a call that raises nothing would pass unnoticed.
    FAIL() << "no exception";
  } catch (const AndroidJavaException& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.SecurityException");
    EXPECT_NE(std::string(e.what()).find("no permission"), std::string::npos);
  }
  EXPECT_EQ(sim().calls().size(), 1u) << "the call reached the method";
}

TEST_F(AndroidJavaClassTest, MethodBodiesSeeTheArgumentsAndMayBeReplaced) {
  sim().DefineStaticMethod(kUtils, "join", "(Ljava/lang/String;I)Ljava/lang/String;",
                           [](const std::vector<JavaValue>& args) {
                             // Arguments arrive in call order, so "a" and 4 join to "a4".
                             return JavaValue(args[0].AsString() + std::to_string(args[1].AsInt()));
                           });
  AndroidJavaClass cls(kUtils);
  EXPECT_EQ(cls.CallStatic<std::string>("join", std::string("a"), 4), "a4");
  // The same name and signature replace the body, and the handle made earlier sees the new answer
  // at once.
  sim().SetStaticResult(kUtils, "join", "(Ljava/lang/String;I)Ljava/lang/String;", "fixed");
  EXPECT_EQ(cls.CallStatic<std::string>("join", std::string("a"), 4), "fixed");

  // The signature promises a boolean but the answer is an int. This raises a std::logic_error,
  // which keeps it apart from an exception of the Java side.
  sim().SetStaticResult(kUtils, "broken", "()Z", int32_t{1});
  EXPECT_THROW(cls.CallStatic<bool>("broken"), std::logic_error) << "a mis-scripted answer is a test error";
}

}  // namespace
