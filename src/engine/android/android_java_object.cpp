/*
 * Passes construction and instance calls to the current simulator, the latter through the stored
 * reference.
 */
#include "engine/android/android_java_object.h"

#include "engine/android/android_simulator.h"

namespace engine {

JavaObjectRef AndroidJavaObject::Construct(std::string className, const std::vector<JavaValue>& args) {
  // A constructor's JNI signature has a void result, so one without arguments is looked up as
  // "()V".
  return AndroidSimulator::Current().NewObject(className, JavaSignature(JavaType::Void, args), args);
}

JavaValue AndroidJavaObject::Invoke(const std::string& method, JavaType result,
                                    const std::vector<JavaValue>& args) const {
  return AndroidSimulator::Current().CallInstance(ref_, method, JavaSignature(result, args), args);
}

}  // namespace engine
