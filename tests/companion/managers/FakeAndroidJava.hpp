/*
 * Every Java object here is a small record with a kind and a text, and each call is matched on the
 * kind, the method name and, for most methods, the number of arguments. A test fills the public
 * fields first, runs the code under test against the AndroidJava interface, then reads back
 * launched, calls and sessionInfo. Application objects carry just their package name and are
 * looked up in apps again on use, so a change to apps shows at once.
 */
#pragma once
// A stand-in for the device's Java runtime: an activity, its package manager with a list of
// installed applications, the maker's icon plugin and the companion plugin that keeps the
// logged-user text. It answers only the calls the Android side really offers, with the value
// kinds the real classes return, and throws AndroidJava::Error for anything else.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "companion/managers/AndroidJava.hpp"

namespace testsupport {

class FakeAndroidJava : public Orvex::Framework::Managers::AndroidJava {
public:
    // The package name is the identity: lookups stop at the first match, so a second App with the
    // same package would never be reached through its object.
    struct App {
        std::string label;
        std::string packageName;
        bool system = false;
        Bytes icon;
        bool brokenLabel = false;  // getApplicationLabel throws for it
    };

    // getStatic hands this value out and getInstalledApplications insists on it, so a caller
    // passing other flags gets an Error.
    static constexpr std::int32_t kGetMetaData = 128;

    std::vector<App> apps;
    std::string ownPackage = "mx.orvex.fractionshake";
    std::string sessionInfo;            // what the companion plugin keeps
    bool pluginFails = false;           // the companion plugin's class cannot be loaded
    std::vector<std::string> launched;  // packages started through startActivity
    // Entries are added before the call is matched, so refused calls appear too. Reads through
    // getStatic and getField are not recorded.
    std::vector<std::string> calls;     // "construct Class", "call kind.method", ...

    ObjectRef currentActivity() override { return make("activity"); }

    // The number of arguments ends the log entry, as in "construct orvex.com.zemapp.ZemApp/0".
    // With pluginFails set, even the right class name falls through to the throw.
    ObjectRef construct(std::string_view className, const Args& args) override {
        calls.push_back("construct " + std::string(className) + "/" + std::to_string(args.size()));
        if (className == "orvex.com.zemapp.ZemApp" && args.empty() && !pluginFails) return make("plugin");
        throw Error("ClassNotFoundException: " + std::string(className));
    }

    // The target is unwrapped before logging, so a call on a null object throws without leaving an
    // entry.
    Value call(const ObjectRef& target, std::string_view method, const Args& args) override {
        const Obj& self = obj(target);
        calls.push_back("call " + self.kind + "." + std::string(method));
        if (self.kind == "plugin" && method == "getActiveSessionInfo" && args.empty()) return sessionInfo;
        if (self.kind == "plugin" && method == "setActiveSessionInfo" && args.size() == 1) {
            sessionInfo = AsString(args[0]);
            return {};
        }
        if (self.kind == "activity" && method == "getPackageManager") return make("packageManager");
        if (self.kind == "activity" && method == "getPackageName") return ownPackage;
        // The kind is checked before launched grows, so the list holds only packages that came
        // through an intent made by getLaunchIntentForPackage.
        if (self.kind == "activity" && method == "startActivity" && args.size() == 1) {
            const Obj& intent = obj(AsObject(args[0]));
            if (intent.kind != "intent") throw Error("startActivity needs an Intent");
            launched.push_back(intent.text);
            return {};
        }
        // The list object holds nothing itself; its size and get read apps directly.
        if (self.kind == "packageManager" && method == "getInstalledApplications" && args.size() == 1) {
            if (AsInt(args[0]) != kGetMetaData) throw Error("unexpected flags");
            return make("list");
        }
        if (self.kind == "packageManager" && method == "getApplicationLabel" && args.size() == 1) {
            const App& app = appOf(args[0]);
            if (app.brokenLabel) throw Error("NameNotFoundException: " + app.packageName);
            return app.label;
        }
        if (self.kind == "packageManager" && method == "getLaunchIntentForPackage" && args.size() == 1) {
            const std::string packageName = AsString(args[0]);
            for (const auto& app : apps)
                if (app.packageName == packageName) return make("intent", packageName);
            return {};  // Java answers null for a package it cannot launch
        }
        // Java's size() returns a 32-bit int, so the count is cast to that type rather than passed
        // on as size_t.
        if (self.kind == "list" && method == "size") return static_cast<std::int32_t>(apps.size());
        // The negative test comes first because the cast to an unsigned type would turn -1 into a
        // huge index. With two apps, 0 and 1 are accepted and 2 throws.
        if (self.kind == "list" && method == "get" && args.size() == 1) {
            const auto index = AsInt(args[0]);
            if (index < 0 || static_cast<std::size_t>(index) >= apps.size()) throw Error("IndexOutOfBoundsException");
            return make("app", apps[static_cast<std::size_t>(index)].packageName);
        }
        // A known method with the wrong number of arguments ends up here as well, if its branch
        // checks the count.
        throw Error("NoSuchMethodError: " + self.kind + "." + std::string(method));
    }

    // getIcon takes the package manager first and the application second; another kind of object
    // in first place is answered as if the method did not exist.
    Value callStatic(std::string_view className, std::string_view method, const Args& args) override {
        calls.push_back("static " + std::string(className) + "." + std::string(method));
        if (className == "mx.orvex.zemapp.gamesicons.ZemAppAndroidPlugin") {
            if (method == "isSystem" && args.size() == 1) return appOf(args[0]).system;
            if (method == "getIcon" && args.size() == 2 && obj(AsObject(args[0])).kind == "packageManager")
                return appOf(args[1]).icon;
        }
        throw Error("NoSuchMethodError: " + std::string(className) + "." + std::string(method));
    }

    Value getStatic(std::string_view className, std::string_view field) override {
        if (className == "android.content.pm.PackageManager" && field == "GET_META_DATA") return kGetMetaData;
        throw Error("NoSuchFieldError: " + std::string(field));
    }

    Value getField(const ObjectRef& target, std::string_view field) override {
        const Obj& self = obj(target);
        if (self.kind == "app" && field == "packageName") return self.text;
        throw Error("NoSuchFieldError: " + self.kind + "." + std::string(field));
    }

private:
    // Deriving from Object lets an ObjectRef carry it through the interface; obj() casts it back.
    struct Obj : Object {
        std::string kind;
        std::string text;  // the package of an app or an intent
    };

    static ObjectRef make(std::string kind, std::string text = {}) {
        auto o = std::make_shared<Obj>();
        o->kind = std::move(kind);
        o->text = std::move(text);
        return o;
    }
    // dynamic_cast gives null both for a null reference and for an object not made here, so the
    // two end in the same Error.
    static const Obj& obj(const ObjectRef& ref) {
        const auto* o = dynamic_cast<const Obj*>(ref.get());
        if (!o) throw Error("NullPointerException");
        return *o;
    }
    // The result refers into apps, so it must not be kept across a change to that vector. An
    // application removed since its object was made throws.
    const App& appOf(const Value& value) const {
        const Obj& o = obj(AsObject(value));
        if (o.kind != "app") throw Error("not an ApplicationInfo");
        for (const auto& app : apps)
            if (app.packageName == o.text) return app;
        throw Error("unknown application");
    }
};

}  // namespace testsupport
