// The simulated Android interop: classes and typed static calls by name, static fields, new
// objects with fields, listener proxies, handle release, and the "no native environment" mode.
#include <thread>

#include "engine/android/android_java.h"
#include "engine/android/player_activity.h"
#include "tests/engine/android/android_fixture.h"

namespace kiln::android::test {
namespace {

// Registers a sample Java class whose methods are lambdas, so the tests can check how calls are
// matched and converted. The "flag" and "listen" lambdas write into this fixture, so the class
// must not stay registered after the fixture is gone.
class InteropTest : public AndroidTest {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    auto cls = std::make_shared<JavaClassDef>("com.example.Sample");
    // The lambda reads its argument with std::get and no check of its own. It relies on the
    // declared signature having been matched first: a string passed to "twice" is refused as a
    // missing method before the lambda runs.
    cls->StaticMethod("twice", {JType::Int}, JType::Int, [](const JArgs& a) { return JValue{2 * std::get<int32_t>(a[0])}; })
        .StaticMethod("join", {JType::String, JType::String}, JType::String,
                      [](const JArgs& a) { return JValue{std::get<std::string>(a[0]) + std::get<std::string>(a[1])}; })
        .StaticMethod("nothing", {}, JType::String, [](const JArgs&) { return JValue{}; })
        .StaticMethod("flag", {JType::Bool}, JType::Void, [this](const JArgs& a) { flag = std::get<bool>(a[0]); return JValue{}; })
        .StaticMethod("big", {}, JType::Long, [](const JArgs&) { return JValue{int64_t{1} << 40}; })
        .StaticMethod("ratio", {JType::Float, JType::Double}, JType::Double,
                      [](const JArgs& a) { return JValue{std::get<float>(a[0]) * std::get<double>(a[1])}; })
        .StaticMethod("fails", {}, JType::Void, [](const JArgs&) -> JValue { throw JavaException("java.lang.IllegalStateException: no"); })
        .StaticMethod("read", {JType::Object}, JType::Bool,
                      [](const JArgs& a) { return JValue{std::get<bool>(std::get<std::shared_ptr<JavaObjectState>>(a[0])->Get("on"))}; })
        .StaticMethod("listen", {JType::Object}, JType::Void, [this](const JArgs& a) {
          // Keeps shared ownership of the proxy, as a real library would hold its listener, so a
          // test can call it back later.
          listener = std::get<std::shared_ptr<AndroidJavaProxy>>(a[0]);
          return JValue{};
        })
        .StaticField("VERSION", JType::Int, [] { return JValue{int32_t{7}}; })
        .Field("on", JType::Bool, false)
        .Field("name", JType::String)
        .Method("describe", {}, JType::String, [](JavaObjectState& self, const JArgs&) {
          return JValue{std::get<std::string>(self.Get("name")) + (std::get<bool>(self.Get("on")) ? " on" : " off")};
        });
    AndroidEnvironment::RegisterClass(cls);
  }
  void TearDown() override {
    // Removes the lambdas that captured this fixture before the base class resets the environment.
    AndroidEnvironment::UnregisterClass("com.example.Sample");
    AndroidTest::TearDown();
  }
  bool flag = false;
  std::shared_ptr<AndroidJavaProxy> listener;
};

TEST_F(InteropTest, NoNativeEnvironmentIsTheDesktopDefault) {
  // With nullopt there is no forced answer, and presence follows the application's platform. It is
  // false here and turns true once the platform is set to Android below.
  AndroidEnvironment::SetPresent(std::nullopt);
  EXPECT_FALSE(AndroidEnvironment::present());
  EXPECT_THROW(AndroidJavaClass("com.example.Sample"), JavaException);
  EXPECT_THROW(AndroidJavaObject("com.example.Sample"), JavaException);
  // The two constructors that threw must not leave a handle counted.
  EXPECT_EQ(AndroidEnvironment::liveHandles(), 0);
  Application::SetPlatform("Android");  // the player's --platform Android
  EXPECT_TRUE(AndroidEnvironment::present());
  EXPECT_EQ(AndroidJavaClass("com.example.Sample").CallStatic<int>("twice", 4), 8);
  // An explicit false wins over the platform, which is still Android at this point.
  AndroidEnvironment::SetPresent(false);
  EXPECT_FALSE(AndroidEnvironment::present());
}

TEST_F(InteropTest, TypedStaticCallsAndResults) {
  AndroidJavaClass cls("com.example.Sample");
  EXPECT_EQ(cls.CallStatic<int>("twice", 21), 42);
  // One argument is a std::string and the other a plain literal; both have to match a String
  // parameter.
  EXPECT_EQ(cls.CallStatic<std::string>("join", std::string("ab"), "cd"), "abcd");
  EXPECT_EQ(cls.CallStatic<std::string>("nothing"), "");  // a null string reads as ""
  cls.CallStatic("flag", true);
  EXPECT_TRUE(flag);
  // 1 << 40 does not fit in 32 bits, so a result cut down to int on the way would show here.
  EXPECT_EQ(cls.CallStatic<int64_t>("big"), int64_t{1} << 40);
  // 0.5 * 3.0 is 1.5, with a float and a double in one signature to check that the two are kept
  // apart.
  EXPECT_DOUBLE_EQ(cls.CallStatic<double>("ratio", 0.5f, 3.0), 1.5);
  EXPECT_EQ(cls.GetStatic<int>("VERSION"), 7);
}

TEST_F(InteropTest, WrongNamesAndSignaturesThrow) {
  AndroidJavaClass cls("com.example.Sample");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // Lookup goes by the exact signature, including the result type. An int64_t holding 4 is not
  // narrowed to Int, and asking "twice" for a bool fails even though its argument is right. The
  // last row differs: the method is found and its own exception comes through.
  std::vector<Case> cases = {
      {"unknown class", [] { AndroidJavaClass("com.example.Missing"); }, "ClassNotFoundException"},
      {"unknown method", [&] { cls.CallStatic("missing"); }, "NoSuchMethodError"},
      {"argument type", [&] { cls.CallStatic<int>("twice", std::string("4")); }, "NoSuchMethodError"},
      {"argument count", [&] { cls.CallStatic<int>("twice"); }, "NoSuchMethodError"},
      {"result type", [&] { cls.CallStatic<bool>("twice", 4); }, "NoSuchMethodError"},
      {"long for int", [&] { cls.CallStatic<int>("twice", int64_t{4}); }, "NoSuchMethodError"},
      {"static field type", [&] { cls.GetStatic<std::string>("VERSION"); }, "NoSuchFieldError"},
      {"library exception", [&] { cls.CallStatic("fails"); }, "IllegalStateException"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally. Other exception types are not caught here,
      // so they fail the test too.
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const JavaException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST_F(InteropTest, NewObjectsWithFieldsAndMethods) {
  AndroidJavaObject o("com.example.Sample");
  EXPECT_FALSE(o.Get<bool>("on"));
  o.Set("on", true);
  o.Set("name", "lamp");
  EXPECT_TRUE(o.Get<bool>("on"));
  EXPECT_EQ(o.Call<std::string>("describe"), "lamp on");
  // Hands the object itself to a static method, which reads "on" from the object's state. True
  // shows that it sees the value set above and not the field's initial false.
  EXPECT_TRUE(AndroidJavaClass("com.example.Sample").CallStatic<bool>("read", o));
  EXPECT_THROW(o.Set("on", 3), JavaException);        // an int for a boolean field
  EXPECT_THROW(o.Set("missing", true), JavaException);
  // A disposed object stays usable as a C++ value: it reports null, and field access throws a
  // JavaException.
  o.Dispose();
  EXPECT_TRUE(o.isNull());
  EXPECT_THROW(o.Get<bool>("on"), JavaException);
}

TEST_F(InteropTest, PlayerActivityAndContext) {
  AndroidJavaClass player(KILN_ACTIVITY_CLASS);
  AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
  ASSERT_FALSE(activity.isNull());
  // The activity is reached through the player class but reports its own class name, and the
  // context reports another.
  EXPECT_EQ(activity.className(), ACTIVITY_CLASS);
  EXPECT_EQ(activity.Call<AndroidJavaObject>("getApplicationContext").className(), CONTEXT_CLASS);
}

TEST_F(InteropTest, ListenerProxiesAreCalledBackFromAnyThread) {
  struct Proxy : AndroidJavaProxy {
    Proxy() : AndroidJavaProxy("com.example.Listener") {}
    JValue Invoke(const std::string& method, const JArgs& args) override {
      // Names the proxy does not handle go to the base class, which logs them and lets the calling
      // thread carry on.
      if (method != "onDone") return AndroidJavaProxy::Invoke(method, args);
      got = std::get<std::string>(args[0]);
      thread = std::this_thread::get_id();
      return {};
    }
    std::string got;
    std::thread::id thread;
  };
  auto proxy = std::make_shared<Proxy>();
  AndroidJavaClass("com.example.Sample").CallStatic("listen", proxy);
  // The library side must receive this very proxy, not a copy, or the fields checked below would
  // stay unset.
  ASSERT_EQ(listener, proxy);
  // Invoke runs directly on the calling thread with no hop to the main one, so the recorded thread
  // id differs from the test's. The join comes before the fields are read, so they need no lock.
  std::thread library([&] {
    listener->Invoke("onDone", {std::string("yes")});
    listener->Invoke("onOther", {});
  });
  library.join();
  EXPECT_EQ(proxy->got, "yes");
  EXPECT_NE(proxy->thread, std::this_thread::get_id());
  EXPECT_EQ(log.Count("has no method \"onOther\""), 1);
}

TEST_F(InteropTest, HandlesCountUntilReleased) {
  // Counts relative to the start, so handles that are already alive do not matter.
  int before = AndroidEnvironment::liveHandles();
  {
    AndroidJavaClass cls("com.example.Sample");
    AndroidJavaObject o("com.example.Sample");
    // The unnamed class handle is released at the end of this statement. That leaves cls, o and
    // activity, which makes before + 3.
    AndroidJavaObject activity = AndroidJavaClass(KILN_ACTIVITY_CLASS).GetStatic<AndroidJavaObject>("currentActivity");
    EXPECT_EQ(AndroidEnvironment::liveHandles(), before + 3);
    cls.Dispose();
    EXPECT_TRUE(cls.disposed());
    EXPECT_THROW(cls.CallStatic<int>("twice", 1), JavaException);
    EXPECT_EQ(AndroidEnvironment::liveHandles(), before + 2);
    // A move passes the handle on without adding one. The count stays at before + 2, for activity
    // and moved.
    AndroidJavaObject moved = std::move(o);
    EXPECT_EQ(AndroidEnvironment::liveHandles(), before + 2);
  }
  EXPECT_EQ(AndroidEnvironment::liveHandles(), before);
}

}  // namespace
}  // namespace kiln::android::test
