// The VAST reader: the fixtures' ads with their creative, price and tracking, no fill
// for documents without an ad, refusals with their reason for everything unusable,
// and relative addresses resolved against the document's own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/VastDocument.h"

namespace {

using platform::VastDocument;
using platform::VastResult;
using Kind = VastResult::Kind;

// Reads a file from the content directory named at build time, in binary so that the bytes stay as
// they are. A file that cannot be opened gives an empty string and no error.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TESSIVO_TEST_CONTENT_DIR) + "/ads/www/ads/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps a creative in the smallest document around it, so a test spells out only the part it is
// about. The extra text goes beside the ad system, where elements such as Pricing and Impression
// belong.
std::string Inline(const std::string& creative, const std::string& extra = {}) {
    return "<VAST version=\"4.1\"><Ad id=\"a\"><InLine><AdSystem>Sys</AdSystem>" + extra +
           "<Creatives><Creative id=\"c\">" + creative +
           "</Creative></Creatives></InLine></Ad></VAST>";
}

TEST(VastDocumentTest, TheFixtureAdsGiveTheirImageCreativePriceAndTracking) {
    const VastResult inter = VastDocument::Parse(Fixture("interstitial.xml"));
    // Must stop the test on failure, because the next line dereferences the optional ad.
    ASSERT_EQ(inter.kind, Kind::Ad) << inter.error;
    const platform::VastAd& ad = *inter.ad;
    EXPECT_EQ(ad.id, "fixture-interstitial");
    EXPECT_EQ(ad.adSystem, "TessivoTestAds");
    EXPECT_EQ(ad.currency, "USD");
    EXPECT_DOUBLE_EQ(ad.ImpressionRevenue(), 0.0125);
    EXPECT_EQ(ad.impressionUrls, (std::vector<std::string>{"/track/interstitial/impression"}));
    // Addresses come out as the document writes them. Making them absolute is the separate job of
    // ResolveUrl.
    EXPECT_EQ(ad.creative.resourceUrl, "creative.png");
    EXPECT_EQ(ad.creative.mimeType, "image/png");
    EXPECT_EQ(ad.creative.width, 360);
    EXPECT_EQ(ad.creative.height, 640);
    EXPECT_EQ(ad.creative.clickThroughUrl, "https://example.org/fixture-game");
    EXPECT_EQ(ad.creative.clickTrackingUrls,
              (std::vector<std::string>{"/track/interstitial/click"}));

    const VastResult banner = VastDocument::Parse(Fixture("banner.xml"));
    ASSERT_EQ(banner.kind, Kind::Ad) << banner.error;
    EXPECT_EQ(banner.ad->creative.width, 320) << "a Companion creative";
    EXPECT_EQ(banner.ad->creative.clickTrackingUrls,
              (std::vector<std::string>{"/track/banner/click"}));
}

TEST(VastDocumentTest, DocumentsWithoutAnAdAreNoFillAndUnusableOnesAreRefusedWithAReason) {
    // A usable creative, which the "plain image" row expects to be accepted. The "script address"
    // row has the same markup and differs only in the space inside its address, so that space is
    // what gets it refused.
    const std::string image =
        "<NonLinearAds><NonLinear><StaticResource creativeType=\"image/png\">a.png"
        "</StaticResource></NonLinear></NonLinearAds>";
    // The last field is a piece of the expected error, and an empty one matches any text. The "too
    // large" row is nothing but spaces, which would be no fill like the blank body if the size
    // were not checked first.
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        const char* says;
    } cases[] = {
        {"empty fixture", Fixture("empty.xml"), Kind::NoFill, ""},
        {"blank body", " \n", Kind::NoFill, ""},
        {"malformed fixture", Fixture("malformed.xml"), Kind::Malformed, "no static image"},
        {"not XML", "<VAST><Ad>", Kind::Malformed, "not XML"},
        {"another root", "<html><body/></html>", Kind::Malformed, "not VAST"},
        {"wrapper", "<VAST><Ad><Wrapper/></Ad></VAST>", Kind::Malformed, "wrapper"},
        {"no InLine", "<VAST><Ad/></VAST>", Kind::Malformed, "no InLine"},
        {"HTML creative",
         Inline("<NonLinearAds><NonLinear><HTMLResource>x</HTMLResource></NonLinear>"
                "</NonLinearAds>"),
         Kind::Malformed, "no static image"},
        {"script address",
         Inline("<NonLinearAds><NonLinear><StaticResource creativeType=\"image/png\">a b.png"
                "</StaticResource></NonLinear></NonLinearAds>"),
         Kind::Malformed, "no static image"},
        {"too large", std::string(VastDocument::kMaxBytes + 1, ' '), Kind::Malformed, "larger"},
        {"plain image", Inline(image), Kind::Ad, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VastResult r = VastDocument::Parse(c.text);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // An ad is present exactly when the kind is Ad, so callers may rely on the kind before
        // they dereference it.
        EXPECT_EQ(r.ad.has_value(), c.kind == Kind::Ad);
    }
}

TEST(VastDocumentTest, OddValuesFallBackInsteadOfFailingTheAd) {
    // Each value is wrong in its own way: a width that is a number but too big, a height with a
    // unit behind it, an address with spaces around it, a negative price and a blank impression.
    // Only the field concerned falls back, and the ad stays usable.
    const VastResult r = VastDocument::Parse(Inline(
        "<CompanionAds><Companion width=\"99999\" height=\"12px\"><StaticResource "
        "creativeType=\"image/jpeg\"> https://cdn.example/a.jpg </StaticResource></Companion>"
        "</CompanionAds>",
        "<Pricing currency=\"USD\">-3</Pricing><Impression>  </Impression>"));
    ASSERT_EQ(r.kind, Kind::Ad) << r.error;
    EXPECT_EQ(r.ad->creative.width, 0) << "out of range";
    EXPECT_EQ(r.ad->creative.height, 0) << "not a number";
    EXPECT_EQ(r.ad->creative.resourceUrl, "https://cdn.example/a.jpg");
    EXPECT_FALSE(r.ad->cpm) << "a negative price is no price";
    // An ad without a price earns 0, so callers need not check for the price first.
    EXPECT_DOUBLE_EQ(r.ad->ImpressionRevenue(), 0);
    EXPECT_TRUE(r.ad->impressionUrls.empty());
}

TEST(VastDocumentTest, RelativeAddressesResolveAgainstTheDocument) {
    // The query has to be dropped before the last path segment is replaced: "creative.png" takes
    // the place of "interstitial.xml?unit=x". A leading slash keeps host and port, two slashes
    // keep only the scheme, and a full address ignores the base. Schemes other than http and https
    // resolve to an empty string.
    const std::string base = "http://127.0.0.1:8080/ads/interstitial.xml?unit=x";
    struct Case {
        const char* reference;
        const char* resolved;
    } cases[] = {
        {"creative.png", "http://127.0.0.1:8080/ads/creative.png"},
        {"/track/a", "http://127.0.0.1:8080/track/a"},
        {"//cdn.example/i.png", "http://cdn.example/i.png"},
        {"https://other.example/x", "https://other.example/x"},
        {"javascript:alert(1)", ""},
        {"ftp://host/file", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(VastDocument::ResolveUrl(base, c.reference), c.resolved);
    }
    // A base without a path needs a slash put in, or the file name would run into the port.
    EXPECT_EQ(VastDocument::ResolveUrl("http://h:1", "a.png"), "http://h:1/a.png");
}

}  // namespace
