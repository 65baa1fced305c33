// Deep links against the configured routes: matching, refusals, typed arguments, a key named
// twice, percent-decoding and hostile links; controllers registered in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/deep_linking_manager.h"
#include "core/sdk_debug.h"
#include "core/uri_extensions.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/deep_links.h"
#include "engine/scene/scene_manager.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {

// Sends link texts through the platform's deep link event and checks which controller method runs,
// and with which arguments. A DeepLinkingManager holds the enabled links from its config and the
// routes of its registered controllers; a link must fit both before its query values are converted
// to the method's parameter types. ShopLinks records each call as a line of text, which the tests
// compare. Router and link source keep static state, so the fixture resets it around each test.
// The query splitter is also tested by itself.
enum class Shade { Light, Dark = 5 };

}  // namespace QuorvikTest

// The link code takes an enum's names from this table. Dark is listed as 5, the value it has in
// Shade, and a link with shade=Dark therefore arrives as 5. The specialization has to come before
// ShopLinks uses Shade as a route parameter.
template <>
struct Quorvik::DeepLinking::DLEnumMembers<QuorvikTest::Shade> {
  static constexpr const char* name = "Shade";
  static std::vector<std::pair<std::string, int>> members() { return {{"Light", 0}, {"Dark", 5}}; }
};

namespace QuorvikTest {
namespace {

using namespace Quorvik::DeepLinking;

// A controller of the authority "mylink" with routes declared as "/shop", "shop/" and "shop"
// (the first wins) and one of every parameter type.
class ShopLinks : public kiln::MonoBehaviour, public DLController {
  KILN_COMPONENT(ShopLinks, kiln::MonoBehaviour)

 public:
  std::optional<DLControllerAttribute> ControllerAttribute() const override { return DLControllerAttribute("mylink"); }
  std::vector<DLRouteMethod> RouteMethods() override {
    // The query keys are bound to the method's parameters by position, so each list must follow
    // the order of the signature. The types come from the method itself.
    return {DLRoute("/shop", "Shop", &ShopLinks::Shop, {"item"}), DLRoute("shop/", "ShopToo", &ShopLinks::ShopToo, {"item"}),
            DLRoute("all", "All", &ShopLinks::All, {"text", "count", "ratio", "flag", "shade", "names", "numbers"})};
  }
  void Shop(int item) { calls.push_back("Shop " + std::to_string(item)); }
  void ShopToo(int item) { calls.push_back("ShopToo"); }
  void All(std::string text, int count, float ratio, bool flag, Shade shade, std::vector<std::string> names,
           std::vector<int> numbers) {
    // std::to_string prints a float with six decimals, so a ratio of 0.5 reads 0.500000 in the
    // expected lines.
    std::string line = "All text=" + text + " count=" + std::to_string(count) + " ratio=" + std::to_string(ratio) +
                       " flag=" + (flag ? "true" : "false") + " shade=" + std::to_string(static_cast<int>(shade)) + " names=";
    // The brackets make empty items visible: a list of "" and "q" prints as [][q].
    for (const auto& n : names) line += "[" + n + "]";
    line += " numbers=";
    for (int n : numbers) line += std::to_string(n) + ",";
    calls.push_back(line);
  }
  std::vector<std::string> calls;
};

// It does not derive from DLController and so has no attribute to offer, which makes registration
// refuse it.
class NotAController : public kiln::MonoBehaviour {
  KILN_COMPONENT(NotAController, kiln::MonoBehaviour)
};

DeepLinkConfigObject Config(bool link_enabled = true, bool platform_enabled = true, const std::string& platform = "android") {
  DeepLinkConfigObject config;
  PlatformDeepLinkData p{platform_enabled, platform, {}};
  // Only the shop link follows link_enabled; the second link stays enabled, so tests of a disabled
  // link must use shop.
  p.deep_links.push_back({link_enabled, "kilndl", "mylink", "shop"});
  // The slashes around the path do not count: links to mylink/all match this entry.
  p.deep_links.push_back({true, "kilndl", "mylink", "/all/"});
  config.platform_deep_link_data.push_back(p);
  return config;
}

class DeepLinksTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    kiln::DeepLinks::ResetForTests();
  }
  void TearDown() override {
    kiln::DeepLinks::ResetForTests();
    KitTest::TearDown();
  }
  // A router with the config and a registered ShopLinks controller.
  void Make(std::optional<DeepLinkConfigObject> config = Config()) {
    kiln::GameObject* go = kiln::GameObject::Create("links");
    shop = go->AddComponent<ShopLinks>();
    kiln::GameObject* router = kiln::GameObject::Create("router");
    // The router stays inactive until its config and controller list are filled in, so that both
    // are there when it starts. Activated earlier, it would handle a launch link without any
    // routes.
    router->SetActive(false);
    manager = router->AddComponent<DeepLinkingManager>();
    manager->deep_link_config = std::move(config);
    manager->controllers.emplace_back(shop);
    router->SetActive(true);
  }
  void Unmake() {
    // Needed between two calls of Make in one test: a second router destroys itself while the
    // first is still the instance.
    kiln::DestroyImmediate(manager->gameObject());
    kiln::DestroyImmediate(shop->gameObject());
    DeepLinkingManager::ResetForTests();
  }
  std::vector<std::string> Calls(const std::string& url) {
    // Earlier calls are cleared, so the result belongs to this link alone. Links are handled
    // during RaiseActivated, which is why the list can be read straight after it.
    shop->calls.clear();
    kiln::DeepLinks::RaiseActivated(url);
    return shop->calls;
  }
  ShopLinks* shop = nullptr;
  DeepLinkingManager* manager = nullptr;
};

TEST_F(DeepLinksTest, LinksAgainstRoutes) {
  Make();
  using V = std::vector<std::string>;
  // A value that fails to convert does not stop the call; the parameter gets its empty value. So
  // 99999999999, too large for an int, gives 0, "dark" gives shade 0 because names are matched
  // exactly, and the list "1;x" ends up empty as a whole.
  struct Case {
    std::string url;
    V calls;
  } cases[] = {
      {"kilndl://mylink/shop/?item=7", {"Shop 7"}},
      {"kilndl://mylink/shop?item=7", {"Shop 7"}},
      {"KILNDL://MyLink/shop?item=7", {"Shop 7"}},  // scheme and host are compared in lower case
      {"kilndl://mylink//shop//?item=8#top", {"Shop 8"}},
      {"kilndl://mylink/shop", {"Shop 0"}},            // a missing parameter keeps the empty value
      {"kilndl://mylink/shop?item=abc", {"Shop 0"}},   // does not convert: logged, passed as 0
      {"kilndl://mylink/shop?item=99999999999", {"Shop 0"}},
      {"kilndl://mylink/Shop?item=7", {}},             // the path is exact
      {"other://mylink/shop?item=7", {}},              // wrong scheme
      {"kilndl://other/shop?item=7", {}},              // wrong host
      {"kilndl://mylink:81/shop?item=7", {}},          // the port is part of the authority
      {"kilndl://mylink/unknown?item=7", {}},          // no such route
      {"kilndl://mylink/shop?item=7&item=8", {}},      // a key twice fails the whole link
      {"not a link", {}},
      {"", {}},
      {"kilndl://mylink/all?text=a%20b&count=-3&ratio=0.5&flag=tRUE&shade=Dark&names=x;y;z&numbers=1;2;3",
       {"All text=a b count=-3 ratio=0.500000 flag=true shade=5 names=[x][y][z] numbers=1,2,3,"}},
      {"kilndl://mylink/all?text=a+b%3Bc%25&shade=0&names=%3Bq", {"All text=a+b;c% count=0 ratio=0.000000 flag=false shade=0 names=[][q] numbers="}},
      {"kilndl://mylink/all?shade=dark&flag=yes&ratio=nan&numbers=1;x", {"All text= count=0 ratio=0.000000 flag=false shade=0 names= numbers="}},
      {"kilndl://mylink/all?text=%00%1B%0A&count=%2B7", {std::string("All text=") + std::string("\0\x1b\n", 3) + " count=7 ratio=0.000000 flag=false shade=0 names= numbers="}},
      {"kilndl://mylink/all?text=a\x01", {}},           // a raw control character: not a link
      {"kilndl://mylink/all?" + std::string(9000, 'a') + "=1", {}},  // too long: not a link
      {"kilndl://mylink/all?text=" + std::string(8000, '%'), {"All text=" + std::string(8000, '%') + " count=0 ratio=0.000000 flag=false shade=0 names= numbers="}},
      {"kilndl://mylink/all?.text=1&text=ok&=x&count=&a&&count=2", {"All text=ok count=2 ratio=0.000000 flag=false shade=0 names= numbers="}},
  };
  // Values are percent-decoded before lists are split: names=%3Bq becomes ";q" and then the two
  // items "" and "q". A plus sign stays a plus. In the last case "count=" has no value and is not
  // a pair, so the later count=2 is not a duplicate.
  for (const Case& c : cases) {
    // Some links are thousands of characters long, so the trace shows only their beginning.
    SCOPED_TRACE(c.url.substr(0, 120));
    EXPECT_EQ(Calls(c.url), c.calls);
  }
}

TEST_F(DeepLinksTest, FailedConversionsAreLoggedByParameter) {
  Make();
  Calls("kilndl://mylink/shop?item=abc");
  EXPECT_EQ(log.Count("[DeepLinking] Error! Provided parameter item cannot be converted to int. \nFull message: 'abc'"), 1);
  Calls("kilndl://mylink/shop?item=1&item=2");
  // A repeated key is refused even when the link is otherwise valid, and the line names the key.
  EXPECT_EQ(log.Count("names the query key 'item' more than once"), 1);
}

TEST_F(DeepLinksTest, DisabledLinksAndOtherPlatformsAreIgnored) {
  // Each config spoils one condition only: the link's own switch, the platform's switch, or the
  // platform's name.
  for (auto config : {Config(false, true), Config(true, false), Config(true, true, "ios")}) {
    Make(config);
    EXPECT_TRUE(Calls("kilndl://mylink/shop?item=7").empty());
    Unmake();
  }
  // A router without any config must still start; it simply has no enabled links.
  Make(std::nullopt);
  EXPECT_TRUE(manager->enabled_deep_links.empty());
  EXPECT_TRUE(Calls("kilndl://mylink/shop?item=7").empty());
}

TEST_F(DeepLinksTest, LaunchLinkIsHandledAtCreation) {
  // Set before Make, because the router looks for a launch link as it starts.
  kiln::DeepLinks::SetLaunchURL("kilndl://mylink/shop?item=3");
  Make();
  EXPECT_EQ(shop->calls, std::vector<std::string>{"Shop 3"});
}

TEST_F(DeepLinksTest, ControllersAreRegisteredOnceAndNeedTheMarker) {
  Make();
  // Make has already put shop in the router's list, so this is the second registration of the same
  // controller.
  manager->RegisterController(shop);
  EXPECT_EQ(log.Count("[DeepLinking] Warning! Deep link controller of type 'ShopLinks' already registered"), 1);
  // Had the routes been added twice, the link could have run Shop twice.
  EXPECT_EQ(Calls("kilndl://mylink/shop?item=1"), std::vector<std::string>{"Shop 1"});
  // All three declared routes are kept, including "shop/", which never runs because "/shop" comes
  // before it and means the same path.
  EXPECT_EQ(manager->controller_routes.at(DLControllerAttribute("mylink")).size(), 3u);

  kiln::GameObject* other = kiln::GameObject::Create("other");
  manager->RegisterController(other->AddComponent<NotAController>());
  EXPECT_EQ(log.Count("[DeepLinking] Error! Cannot register controller. Class 'NotAController' is missing DLControllerAttribute"), 1);
  manager->RegisterController(nullptr);
  EXPECT_EQ(log.Count("[DeepLinking] Error! Cannot register a null controller"), 1);
  // The two refused registrations left no entry behind; only mylink is there.
  EXPECT_EQ(manager->controller_routes.size(), 1u);

  // A second router destroys itself; the first keeps the links.
  kiln::GameObject* second = kiln::GameObject::Create("router2");
  // The returned pointer is not kept, because the component and its object are already gone when
  // the call returns.
  second->AddComponent<DeepLinkingManager>();
  EXPECT_EQ(kiln::GameObject::Find("router2"), nullptr);
  EXPECT_EQ(DeepLinkingManager::instance(), manager);
  // A destroyed controller is not called.
  kiln::DestroyImmediate(shop->gameObject());
  // Raised directly and not through Calls, which would touch the destroyed shop. The link only has
  // to pass without a crash.
  kiln::DeepLinks::RaiseActivated("kilndl://mylink/shop?item=1");
}

TEST(UriExtensionsTest, QueryPairsAsThePatternFindsThem) {
  // A pair may begin after "?" or "&" anywhere in the text, so "?a=1?b=2" holds two. A key such as
  // ".a" or "a-b" yields no pair, the value runs on past a second "=", and percent codes stay
  // undecoded.
  struct Case {
    std::string text;
    std::map<std::string, std::string> pairs;
  } cases[] = {
      {"/p?a=1&b.c=2", {{"a", "1"}, {"b.c", "2"}}},
      {"/p?a=1?b=2", {{"a", "1"}, {"b", "2"}}},
      {"/p&x=1?y", {{"x", "1"}}},
      {"/p?=1&.a=2&_b=3&a-b=4", {{"_b", "3"}}},
      {"/p?a==b", {{"a", "=b"}}},
      {"/p?a=%26", {{"a", "%26"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(UriExtensions::ParseQueryText(c.text), c.pairs) << c.text;
  std::string dup;
  // A repeated key makes the whole result empty, and the optional second argument receives that
  // key.
  EXPECT_FALSE(UriExtensions::ParseQueryText("/p?a=1&a=2", &dup).has_value());
  EXPECT_EQ(dup, "a");
  // A very long value is one pass, not a deep recursion.
  EXPECT_EQ(UriExtensions::ParseQueryText("/p?a=" + std::string(1 << 20, 'v'))->at("a").size(), 1u << 20);
}

}  // namespace
}  // namespace QuorvikTest

// The macro is used outside the namespaces, so both classes are given by their qualified names.
KILN_REGISTER(QuorvikTest::ShopLinks)
KILN_REGISTER(QuorvikTest::NotAController)
