/*
 * Tests the ad panel from a bundle zip on disk to the icons on the screen: which ads are chosen
 * and in what order, where icons and badges land, what a press does and what the saved log then
 * holds. The layout and press tests write a zip with UseBundle, turn it into icons with Build,
 * then compare screen rectangles or press an icon with Tap and read the log with Clicks. The zip
 * must be written before Build, which loads the bundle. Tests of the choice alone skip the layout
 * and call ChooseAdsToDisplay on a bundle tied to an engine of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "promo/ad_bundle_atlas.h"
#include "promo/ad_bundle_fixture.h"
#include "promo/ad_panel.h"
#include "promo/ad_panel_gallery_page.h"
#include "promo/bundle_builder.h"
#include "ui/layer_base.h"
#include "ui/ui_gallery.h"

namespace netcord {
namespace {

using testing::BundleParts;

class AdPanelTest : public testing::AdBundleFixture {
 protected:
  AdPanelTest() {
    ads().timeToNextPoll = 1e9f;
    ads().supportMenu = &store;
    // AdPanel is a single instance that outlives each test, so the callback is cleared here and
    // again in the destructor. A lambda left behind would hold references to locals of a finished
    // test.
    AdPanel::Instance().noInternetDelegate = nullptr;
    // The script reads the two members when it runs, so a test moves the pointer just by changing
    // finger and fingerDown before a frame.
    backend.script = [this](Engine&, Input& input) { input.SetPointer(finger, fingerDown); };
  }
  ~AdPanelTest() override { AdPanel::Instance().noInternetDelegate = nullptr; }

  // A cached bundle of `count` ads with 32 x 32 icons ("one.png"), every third with a badge.
  void UseBundle(int count, int columnsTip) {
    BundleParts parts = BundleParts::Good();
    std::vector<AdConfigModel> list;
    for (int i = 0; i < count; ++i) {
      // Every ad gets its own group, equal to its index, and the same weight, so the display order
      // of the chosen ads depends on the group alone. With count 4, ads 0 and 3 carry a badge.
      list.push_back(testing::Ad("com.example.ad" + std::to_string(i), "one.png", 1.0f, i,
                                 i % 3 == 0 ? "two.png" : ""));
    }
    parts.model.adConfig = list;
    parts.model.columnsTip = columnsTip;
    // The edited model has to be encoded again before Zip, since the config entry is held
    // separately from the model.
    parts.config = AdsProtoSerializer::Encode(parts.model);
    dir.Write("netcord.zip", parts.Zip());
  }
  UiCanvas& canvas() { return engine.System<UiCanvas>(); }
  AdPanelItems Build(LayerBase& layer, UiRect area, int maxColumns, int maxRows) {
    ads().GetBundle();
    UiToolkit& atlas = AdBundleAtlas::loadTextureAndPrepareForUse(canvas(), ads());
    return AdPanel::Instance().CreateAdPanel(ads(), atlas, &layer, area, maxColumns, maxRows, 4);
  }
  // Presses and releases at the centre of the target, with one frame for each state so that both
  // changes are seen as input. The target must already be laid out, because its screen rectangle
  // is read first.
  void Tap(const UiObject& target) {
    finger = target.screenRect().center();
    fingerDown = true;
    backend.RunFrame();
    fingerDown = false;
    backend.RunFrame();
  }
  // Reads the count from the saved file, not from memory, so it also checks that the click was
  // written. A link that is missing from the log gives 0, the same as one that was shown but never
  // clicked.
  int Clicks(const std::string& link) {
    InAppAdsLogModel saved;
    EXPECT_TRUE(AdsProtoSerializer::Deserialize(dir.Read(InAppAdLog::kFileName), saved));
    for (const AdLogModel& e : saved.adLog.value_or(std::vector<AdLogModel>{})) {
      if (e.adLink == link) return e.timesClicked;
    }
    return 0;
  }

  testing::RecordingStore store;
  glm::vec2 finger{0.0f};
  bool fingerDown = false;
};

TEST_F(AdPanelTest, TheColumnsTipLimitsTheGridAndRowsFillFromTheTopEachFromTheRight) {
  UseBundle(10, 3);
  LayerBase layer(canvas());
  const UiRect area{100, 50, 300, 200};  // room for icons at full size
  const AdPanelItems items = Build(layer, area, 4, 2);
  // The tip of 3 wins over the 4 columns asked for, so 3 columns by 2 rows take 6 of the 10 ads.
  ASSERT_EQ(items.ads.size(), 6u);
  EXPECT_FLOAT_EQ(items.scale, 1.0f);
  for (size_t i = 1; i < items.ads.size(); ++i) EXPECT_GT(items.ads[i - 1].groupIndex, items.ads[i].groupIndex);
  // Cells of 32 x 32 with gaps of 3.2: the first cell ends 3.2 left of the area's right edge.
  for (size_t i = 0; i < items.icons.size(); ++i) {
    const UiRect r = items.icons[i]->screenRect();
    // 400 is the area's x of 100 plus its width of 300, and 35.2 is one icon plus one gap. Icon 4
    // is in the second column from the right of the second row: right edge 400 - 3.2 - 35.2 =
    // 361.6, top 53.2 + 35.2 = 88.4.
    const float right = 400.0f - 3.2f - float(i % 3) * 35.2f;
    const float top = 53.2f + float(i / 3) * 35.2f;
    EXPECT_NEAR(r.right(), right, 0.01f) << i;
    EXPECT_NEAR(r.y, top, 0.01f) << i;
    EXPECT_NEAR(r.width, 32.0f, 0.01f);
  }
  // Shown once each, saved.
  InAppAdsLogModel saved;
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(dir.Read(InAppAdLog::kFileName), saved));
  int shown = 0;
  for (const AdLogModel& e : *saved.adLog) shown += e.timesShown;
  EXPECT_EQ(shown, 6);
}

TEST_F(AdPanelTest, FiveAdsInThreeColumnsAreSizedAsOneRowAndTheLastTwoFormASecond) {
  UseBundle(5, 0);
  LayerBase layer(canvas());
  const AdPanelItems items = Build(layer, UiRect{0, 0, 300, 20}, 3, 2);
  ASSERT_EQ(items.ads.size(), 5u);
  EXPECT_FLOAT_EQ(items.scale, 0.5f);  // (20 - 0.1 * 20 * 2) / 1 row / 32
  // Icons are 16 high with gaps of 1.6, so the second row starts at 19.2 and runs to 35.2, past
  // the area's height of 20. Only the first row is fitted to the area.
  EXPECT_NEAR(items.icons[3]->screenRect().y, 1.6f + 16.0f + 1.6f, 0.01f);
  EXPECT_NEAR(items.icons[3]->screenRect().right(), 300.0f - 1.6f, 0.01f);
  EXPECT_NEAR(items.icons[4]->screenRect().right(), 300.0f - 1.6f - 17.6f, 0.01f);
}

TEST_F(AdPanelTest, OnlyAdsWithABadgeGetOneOverTheirIconsTopRightCorner) {
  UseBundle(4, 0);
  LayerBase layer(canvas());
  const AdPanelItems items = Build(layer, UiRect{0, 0, 400, 100}, 4, 1);
  int withBadge = 0;
  for (const AdConfigModel& ad : items.ads) withBadge += ad.badgeImage && !ad.badgeImage->empty();
  ASSERT_EQ(items.badges.size(), size_t(withBadge));
  ASSERT_EQ(withBadge, 2);
  // Badges are stored without holes for ads that lack one, so b advances separately from i and
  // only when an ad has a badge.
  for (size_t i = 0, b = 0; i < items.ads.size(); ++i) {
    if (items.ads[i].badgeImage->empty()) continue;
    const UiRect icon = items.icons[i]->screenRect(), badge = items.badges[b++]->screenRect();
    EXPECT_NEAR(badge.center().y, icon.y, 0.01f);       // centred on the icon's top edge
    EXPECT_GT(badge.right(), icon.right());              // overhanging its right side
    // Its left edge 0.9 of its width left of the cell's right boundary, a gap of 0.1 icon right
    // of the icon.
    EXPECT_NEAR(badge.x, icon.right() + 0.1f * icon.width - 0.9f * badge.width, 0.01f);
    // b was already advanced above, hence b - 1. The badge's depth is one less than the 4 that
    // Build passes as the last argument.
    EXPECT_EQ(items.badges[b - 1]->depth(), 3);
  }
}

TEST_F(AdPanelTest, APressOpensTheStoreAndCountsTheClick) {
  testing::StoreBuildConfig googlePlay;
  UseBundle(3, 0);
  LayerBase layer(canvas());
  const AdPanelItems items = Build(layer, UiRect{0, 0, 400, 100}, 3, 1);
  Tap(*items.icons[0]);
  const std::string link = *items.ads[0].actionLink;
  // Comparing the whole vector also fails if one press opens the store twice.
  EXPECT_EQ(store.opened, std::vector<std::string>{"app:" + link + "@GooglePlay"});
  EXPECT_EQ(Clicks(link), 1);
}

TEST_F(AdPanelTest, APressWhileOfflineRunsOnlyTheNoInternetCallback) {
  UseBundle(3, 0);
  LayerBase layer(canvas());
  const AdPanelItems items = Build(layer, UiRect{0, 0, 400, 100}, 3, 1);
  int told = 0;
  // The lambda refers to the local counter, so it must be removed before this test body ends; the
  // fixture's destructor runs only after the counter is gone.
  AdPanel::Instance().noInternetDelegate = [&told] { ++told; };
  store.connected = false;
  Tap(*items.icons[1]);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(store.opened.empty());
  EXPECT_EQ(Clicks(*items.ads[1].actionLink), 0);
  // Without the callback the store opens, but an offline click does not count.
  AdPanel::Instance().noInternetDelegate = nullptr;
  Tap(*items.icons[1]);
  // The first tap left the list empty, so this single entry comes from the second tap.
  EXPECT_EQ(store.opened.size(), 1u);
  EXPECT_EQ(Clicks(*items.ads[1].actionLink), 0);
}

TEST_F(AdPanelTest, AnEmptyBundleOrAllZeroWeightsStillWork) {
  BundleParts parts = BundleParts::Good();
  parts.model.adConfig.reset();
  parts.config = AdsProtoSerializer::Encode(parts.model);
  dir.Write("netcord.zip", parts.Zip());
  LayerBase layer(canvas());
  EXPECT_TRUE(Build(layer, UiRect{0, 0, 400, 100}, 3, 1).ads.empty());

  // The fixture's bundle has already loaded the zip without ads. A second engine gives a separate
  // AdBundle, which reads the zip written below.
  Engine other;
  AdBundle& zero = *AdBundle::Instance(other);
  parts.model.adConfig = std::vector<AdConfigModel>{testing::Ad("a", "one.png", 0), testing::Ad("b", "one.png", 0),
                                                    testing::Ad("c", "one.png", 0)};
  parts.config = AdsProtoSerializer::Encode(parts.model);
  dir.Write("netcord.zip", parts.Zip());
  const std::vector<AdConfigModel> chosen = AdPanel::Instance().ChooseAdsToDisplay(zero, 3);
  // The weights sum to 0, so no ad has a share to be drawn by. Three results that form a set of
  // three links mean each ad was taken exactly once.
  ASSERT_EQ(chosen.size(), 3u);
  std::set<std::string> links;
  for (const AdConfigModel& ad : chosen) links.insert(*ad.actionLink);
  EXPECT_EQ(links, (std::set<std::string>{"a", "b", "c"}));
}

// Ads are drawn by weight: over many seeded draws of one ad each is taken in proportion to its
// weight, and an ad of weight 0 next to others practically never.
TEST_F(AdPanelTest, AdsAreChosenInProportionToTheirWeights) {
  BundleParts parts = BundleParts::Good();
  parts.model.adConfig = std::vector<AdConfigModel>{testing::Ad("a", "one.png", 1), testing::Ad("none", "one.png", 0),
                                                    testing::Ad("b", "one.png", 3), testing::Ad("c", "one.png", 6)};
  parts.config = AdsProtoSerializer::Encode(parts.model);
  dir.Write("netcord.zip", parts.Zip());
  Engine other;
  AdBundle& bundle = *AdBundle::Instance(other);
  // A fixed seed makes the draws, and so the result, the same on each run. Reseed at the end keeps
  // later tests from continuing this sequence; the checks in between are EXPECTs, which do not
  // return early and skip it.
  Random::Seed(5);
  std::map<std::string, int> taken;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) ++taken[*AdPanel::Instance().ChooseAdsToDisplay(bundle, 1).at(0).actionLink];
  // Five standard deviations of a share at 6000 draws is at most 0.033.
  EXPECT_NEAR(taken["a"] / double(kDraws), 0.1, 0.033);
  EXPECT_NEAR(taken["b"] / double(kDraws), 0.3, 0.033);
  EXPECT_NEAR(taken["c"] / double(kDraws), 0.6, 0.033);
  EXPECT_LE(taken["none"], 2);
  Random::Reseed();
}

// The chosen ads are shown by group, the higher group first, and within a group the lower weight
// first, whatever order the bundle lists them in.
TEST_F(AdPanelTest, ChosenAdsAreOrderedByGroupThenLowerWeightFirst) {
  // Pairs are group, then weight. No pair repeats, so exactly one order is right.
  const std::vector<std::pair<int, float>> listed = {{1, 5}, {0, 9}, {1, 2}, {2, 4}, {0, 1}, {1, 3}};
  const std::vector<std::pair<int, float>> shown = {{2, 4}, {1, 2}, {1, 3}, {1, 5}, {0, 1}, {0, 9}};
  // Listing the ads both ways tells real sorting apart from an order merely carried over from the
  // bundle.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "listed backwards" : "listed forwards");
    std::vector<AdConfigModel> list;
    for (const auto& [group, weight] : listed) {
      list.push_back(testing::Ad("ad" + std::to_string(list.size()), "one.png", weight, group));
    }
    if (reversed) std::reverse(list.begin(), list.end());
    BundleParts parts = BundleParts::Good();
    parts.model.adConfig = list;
    parts.config = AdsProtoSerializer::Encode(parts.model);
    dir.Write("netcord.zip", parts.Zip());
    Engine other;
    AdBundle& bundle = *AdBundle::Instance(other);
    // All 6 ads are asked for, so chance can change only the order in which they are picked, not
    // which ones. Repeating the draw shows that this pick order does not leak into the result.
    for (int draw = 0; draw < 20; ++draw) {
      std::vector<std::pair<int, float>> order;
      for (const AdConfigModel& ad : AdPanel::Instance().ChooseAdsToDisplay(bundle, 6)) {
        order.emplace_back(ad.groupIndex, ad.weight);
      }
      EXPECT_EQ(order, shown);
    }
  }
}

TEST_F(AdPanelTest, ANewAtlasWhileIconsOfTheOldOneAreOnTheScreenLeavesThemDrawable) {
  UseBundle(3, 0);
  LayerBase layer(canvas());
  const AdPanelItems first = Build(layer, UiRect{0, 0, 400, 100}, 3, 1);
  // The image's address identifies the old atlas among the draw batches later on.
  const UiImage* oldImage = &first.icons[0]->toolkit().atlas().image();
  // The atlas is prepared again (as after a newer bundle) and a second panel is built from it.
  UiToolkit& replaced = AdBundleAtlas::loadTextureAndPrepareForUse(canvas(), ads());
  LayerBase second(canvas());
  AdPanel::Instance().CreateAdPanel(ads(), replaced, &second, UiRect{0, 100, 400, 100}, 3, 1, 4);
  // Preparing again must yield a different toolkit; if the old one were reused, finding its image
  // below would prove nothing.
  ASSERT_NE(&replaced, &first.icons[0]->toolkit());
  const UiDrawList& list = canvas().BuildDrawList(1280, 720);
  bool oldDrawn = false;
  for (const UiBatch& batch : list.batches) oldDrawn = oldDrawn || batch.texture == oldImage;
  EXPECT_TRUE(oldDrawn);
}

TEST_F(AdPanelTest, TheGalleryPageShowsTheBuiltInBundleAndItsIconsOpenTheStore) {
  RegisterGalleryScene(engine, 0, {AdPanelGalleryPage()});
  engine.LoadSceneNow(UiGallery::kSceneName);
  backend.RunFrame();
  UiGallery& gallery = *engine.Find("Gallery")->GetComponent<UiGallery>();
  int adPage = -1;
  for (int i = 0; i < gallery.pageCount(); ++i) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the title.
    if (gallery.pageTitle(i).rfind("Ad panel", 0) == 0) adPage = i;
  }
  ASSERT_GE(adPage, 0);
  gallery.ShowPage(adPage);
  backend.RunFrame();
  // The built-in bundle's five ads, all shown; a tap on one of them reaches the store. The
  // gallery's own arrows, in the bottom corners, are not ads.
  UiButton* icon = nullptr;
  // Probes the page every 10 units, column by column from the left, and both loops stop at the
  // first button that has a frame other than the arrow's.
  for (float x = 140; x < 1140 && !icon; x += 10) {
    for (float y = 100; y < 600 && !icon; y += 10) {
      UiButton* b = canvas().ButtonAt({x, y});
      if (b && b->normalFrame() && b->normalFrame()->name != "back-arrow.png") icon = b;
    }
  }
  ASSERT_NE(icon, nullptr);
  Tap(*icon);
  ASSERT_EQ(store.opened.size(), 1u);
  EXPECT_NE(store.opened[0].find("quillfern"), std::string::npos) << store.opened[0];
  InAppAdsLogModel saved;
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(dir.Read(InAppAdLog::kFileName), saved));
  // One tap could account for only one entry, so five entries mean that showing the ads logged
  // them.
  EXPECT_EQ(saved.adLog->size(), 5u);
}

}  // namespace
}  // namespace netcord
