#pragma once
// Calls into the Java classes of an Android device: construct objects, call instance and
// class-wide methods, read class-wide constants and instance fields. The Android backend of the
// host provides the runtime; elsewhere there is none, and the code paths that need it see that.
// A call that fails on the Java side (an exception, a missing class or method, a value of
// another kind than asked for) throws AndroidJava::Error.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvex::Framework::Managers {

class AndroidJava {
public:
    // A Java object held by the runtime (a global reference there); compared by identity.
    class Object {
    public:
        virtual ~Object() = default;
    };
    using ObjectRef = std::shared_ptr<Object>;
    using Bytes = std::vector<unsigned char>;
    // null, boolean, int, java.lang.String, byte[], any other object.
    using Value = std::variant<std::monostate, bool, std::int32_t, std::string, Bytes, ObjectRef>;
    using Args = std::vector<Value>;

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    virtual ~AndroidJava() = default;

    // The engine's current activity.
    virtual ObjectRef currentActivity() = 0;
    virtual ObjectRef construct(std::string_view className, const Args& args) = 0;
    virtual Value call(const ObjectRef& target, std::string_view method, const Args& args) = 0;
    virtual Value callStatic(std::string_view className, std::string_view method, const Args& args) = 0;
    virtual Value getStatic(std::string_view className, std::string_view field) = 0;
    virtual Value getField(const ObjectRef& target, std::string_view field) = 0;

    // The value as the kind the caller expects; Error for another kind. A Java null reads as
    // the empty text, no bytes and no object.
    static bool AsBool(const Value& value);
    static std::int32_t AsInt(const Value& value);
    static std::string AsString(const Value& value);
    static Bytes AsBytes(const Value& value);
    static ObjectRef AsObject(const Value& value);

    // The runtime in use; null where the device has no Java runtime (every machine but Android).
    static AndroidJava* Current() { return current_.get(); }
    static void SetCurrent(std::shared_ptr<AndroidJava> runtime) { current_ = std::move(runtime); }

private:
    inline static std::shared_ptr<AndroidJava> current_;
};

}  // namespace Orvex::Framework::Managers
