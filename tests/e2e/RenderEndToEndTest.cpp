// The real game screen as the renderer draws it: the same frame at 1080x1920
// and at 540x960 looks the same (no seams, wedges or torn corners at the
// large size), and upright graphics take the fast drawing paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "TessivoProgram.h"
#include "engine/backend/sdl/PngImage.h"
#include "support/TempDir.h"

namespace {

using engine::sdl::PngImage;
using nlohmann::json;

class RenderEndToEndTest : public ::testing::Test {
protected:
    /// A game with a shape held over the board, drawn at `window`, to shot.png in `folder`.
    e2e::RunResult PlayAt(const std::string& window, const std::string& folder,
                          std::vector<std::string> extra = {}) {
        std::filesystem::create_directories(dir.Path() / folder);
        e2e::SeedNoDailyRewardDue(dir.Path() / folder / "data");
        std::ofstream(dir.Path() / folder / "held.script")
            << "at 1 drag 190 1590 700 700 1.0\nat 1.5 screenshot shot.png\nat 1.6 quit\n";
        std::vector<std::string> args = {"--headless", "--window", window,       "--seed",
                                         "7",          "--mode",   "Mode_9X9",   "--data-dir",
                                         "data",       "--script", "held.script"};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::RunTessivo(args, dir.Path() / folder);
    }
    testsupport::TempDir dir;
};

int Channel(const engine::sdl::Rgba& c, int k) {
    return k == 0 ? c.r : k == 1 ? c.g : c.b;
}

TEST_F(RenderEndToEndTest, TheLargeFrameIsTheSmallOneScaledUpWithoutSeamsOrWedges) {
    const e2e::RunResult small = PlayAt("540x960", "small");
    ASSERT_EQ(small.exitCode, 0) << small.output;
    const e2e::RunResult large = PlayAt("1080x1920", "large");
    ASSERT_EQ(large.exitCode, 0) << large.output;
    const auto a = PngImage::Load(dir.Path() / "small" / "shot.png");
    const auto b = PngImage::Load(dir.Path() / "large" / "shot.png");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->Width(), 2 * a->Width());
    ASSERT_EQ(b->Height(), 2 * a->Height());

    // Each small pixel against the mean of its four large ones. Glyphs and icons
    // are rasterised afresh at each size and differ a little at their edges; a
    // seam, a wedge or a torn corner differs a lot over a whole patch.
    constexpr int kTile = 20;
    std::map<std::pair<int, int>, double> tileSum;
    int farOff = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) {
            double worst = 0;
            for (int k = 0; k < 3; ++k) {
                double sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += Channel(b->At(2 * x + dx, 2 * y + dy), k);
                worst = std::max(worst, std::fabs(sum / 4 - Channel(a->At(x, y), k)));
            }
            farOff += worst > 32 ? 1 : 0;
            tileSum[{x / kTile, y / kTile}] += worst;
        }
    int patches = 0;
    std::string where;
    for (const auto& [tile, sum] : tileSum)
        if (sum / (kTile * kTile) > 12) {
            ++patches;
            where += " (" + std::to_string(tile.first * kTile) + "," +
                     std::to_string(tile.second * kTile) + ")";
        }
    EXPECT_LE(patches, 4) << "patches that differ:" << where;
    EXPECT_LE(farOff, a->Width() * a->Height() / 200) << "pixels far off";
}

/// Whether a node's graphic can only be drawn as triangles: turned or mirrored
/// anywhere up its chain, or cut by a fill amount.
struct GeometryCount {
    int needed = 0;
    int upright = 0;
};

void CountImages(const json& node, bool turned, GeometryCount& out) {
    if (!node.value("activeInHierarchy", true)) return;
    const double rot = std::fmod(std::fabs(node.value("rot", 0.0)), 360.0);
    const json scale = node.value("scale", json::array({1.0, 1.0}));
    turned = turned || (rot > 1e-3 && rot < 360 - 1e-3) || scale[0].get<double>() < 0 ||
             scale[1].get<double>() < 0;
    for (const json& c : node.value("components", json::array())) {
        if (c.value("type", "") != "Image" || !c.value("enabled", true)) continue;
        if (turned || c.value("fillAmount", 1.0) < 1.0)
            ++out.needed;
        else
            ++out.upright;
    }
    for (const json& child : node.value("children", json::array())) CountImages(child, turned, out);
}

TEST_F(RenderEndToEndTest, UprightGraphicsOfTheGameScreenTakeTheFastPaths) {
    const e2e::RunResult run =
        PlayAt("540x960", "paths", {"--frame-stats", "--dump-scene", "out.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m,
                                  std::regex("frame-paths fills=(\\d+) copies=(\\d+) "
                                             "geometry=(\\d+)")))
        << run.output;
    const int fills = std::stoi(m[1]), copies = std::stoi(m[2]), geometry = std::stoi(m[3]);
    const json dump = json::parse(e2e::ReadFile(dir.Path() / "paths" / "out.json"));
    GeometryCount images;
    for (const json& scene : dump["scenes"])
        for (const json& root : scene["roots"]) CountImages(root, false, images);
    ASSERT_GE(images.upright, 81) << "a 9x9 board has at least its cells upright";
    // Only what is turned, mirrored or cut may be drawn as triangles.
    EXPECT_LE(geometry, images.needed)
        << "fills " << fills << ", copies " << copies << ", geometry " << geometry;
    EXPECT_GE(fills + copies, 81) << "every board cell is a fill or a copy";
}

}  // namespace
