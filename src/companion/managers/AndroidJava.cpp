/*
 * Turns the variant a Java call returns into the C++ type the caller expects, with one shared
 * check that throws on a mismatch.
 */
#include "companion/managers/AndroidJava.hpp"

namespace Orvex::Framework::Managers {

namespace {

// The reference points into `value`; the public readers return copies. `kind` only completes the
// message, as in "Java value is not an int".
template <class T>
const T& expect(const AndroidJava::Value& value, const char* kind) {
    if (const T* held = std::get_if<T>(&value)) return *held;
    throw AndroidJava::Error(std::string("Java value is not ") + kind);
}

}  // namespace

// Null is an error here and in AsInt, which have no empty value to stand for it.
bool AndroidJava::AsBool(const Value& value) { return expect<bool>(value, "a boolean"); }

std::int32_t AndroidJava::AsInt(const Value& value) { return expect<std::int32_t>(value, "an int"); }

std::string AndroidJava::AsString(const Value& value) {
    // Null has to be handled first, since expect would throw on monostate.
    if (std::holds_alternative<std::monostate>(value)) return {};
    return expect<std::string>(value, "a String");
}

AndroidJava::Bytes AndroidJava::AsBytes(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    return expect<Bytes>(value, "a byte array");
}

AndroidJava::ObjectRef AndroidJava::AsObject(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return nullptr;
    return expect<ObjectRef>(value, "an object");
}

}  // namespace Orvex::Framework::Managers
