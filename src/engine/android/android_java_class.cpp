/*
 * Passes static calls to the current simulator by class name, with a signature built from the
 * arguments and the expected result. Only the name is kept, so the simulator finds the class
 * afresh on each call.
 */
#include "engine/android/android_java_class.h"

#include "engine/android/android_simulator.h"

namespace engine {

AndroidJavaClass::AndroidJavaClass(std::string className) : class_name_(std::move(className)) {
  if (!AndroidSimulator::Current().FindClass(class_name_))
    throw AndroidJavaException("java.lang.ClassNotFoundException", class_name_);
}

JavaValue AndroidJavaClass::Invoke(const std::string& method, JavaType result,
                                   const std::vector<JavaValue>& args) const {
  return AndroidSimulator::Current().CallStatic(class_name_, method, JavaSignature(result, args), args);
}

}  // namespace engine
