#pragma once
// A running application on the stepped clock with the real SDL backend,
// headless (offscreen video, no sound card), a fresh temporary data folder
// and a temporary content folder the test writes sprites into. Helpers build
// a canvas and graphics laid out in reference pixels from the canvas's
// top-left corner, and take screenshots back as pixels. Set
// TESSIVO_KEEP_SCREENSHOTS to a folder to keep a copy of every screenshot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/backend/sdl/PngImage.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace sdltest {

using engine::sdl::PngImage;
using engine::sdl::Rgba;

inline engine::sdl::SdlBackendOptions Headless(int width = 540, int height = 960) {
    engine::sdl::SdlBackendOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.vsync = false;
    return o;
}

/// Channels within `tolerance` of each other (alpha ignored: frames are opaque).
inline bool Near(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class SdlTest : public ::testing::Test {
protected:
    /// `content` is the content folder; empty: a temporary one the test writes.
    explicit SdlTest(engine::sdl::SdlBackendOptions options = Headless(),
                     std::filesystem::path content = {}) {
        std::filesystem::create_directories(ContentDir());
        auto backend = std::make_unique<engine::sdl::SdlBackend>(std::move(options));
        backend_ = backend.get();
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>(1.0 / 60.0);
        config.backend = std::move(backend);
        config.dataDir = temp_.Path() / "data";
        config.cacheDir = temp_.Path() / "cache";
        config.contentDir = content.empty() ? ContentDir() : std::move(content);
        config.seed = 12345;
        app_ = std::make_unique<engine::Application>(std::move(config));
    }
    ~SdlTest() override { app_.reset(); }

    engine::Application& App() { return *app_; }
    engine::sdl::SdlBackend& Backend() { return *backend_; }
    std::filesystem::path ContentDir() const { return temp_.Path() / "content"; }
    std::filesystem::path TempPath() const { return temp_.Path(); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) app_->Step();
    }

    void WriteContent(const std::string& path, const std::string& text) {
        const auto file = ContentDir() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    engine::Node* MakeCanvas(const std::string& name = "Canvas") {
        engine::Node* canvas = engine::Node::Create(name);
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }

    /// A node whose rectangle is (x, y, w, h) in reference pixels, y down from the parent's
    /// top-left.
    static engine::Node* MakeNode(engine::Node* parent, const std::string& name, engine::Rect r) {
        engine::Node* n = engine::Node::Create(name, parent);
        n->transform.SetAnchors({0, 1}, {0, 1});
        n->transform.SetPivot({0, 1});
        n->transform.SetAnchoredPosition({r.x, -r.y});
        n->transform.SetSizeDelta({r.width, r.height});
        return n;
    }

    static engine::Image* MakeImage(engine::Node* parent, engine::Rect r, engine::Color color,
                                    const std::string& sprite = {}) {
        engine::Node* n = MakeNode(parent, "Image", r);
        auto* image = n->AddComponent<engine::Image>();
        image->color = color;
        if (!sprite.empty()) image->sprite = engine::Resources::LoadSprite(sprite);
        return image;
    }

    static engine::Text* MakeText(engine::Node* parent, engine::Rect r, const std::string& text,
                                  float size) {
        engine::Node* n = MakeNode(parent, "Text", r);
        auto* label = n->AddComponent<engine::Text>();
        label->text = text;
        label->fontSize = size;
        return label;
    }

    /// Renders a frame and reads it back; empty (and a failure) when that fails.
    std::optional<PngImage> Shot(const std::string& name) {
        Frame();
        const auto file = temp_.Path() / "shots" / (name + ".png");
        EXPECT_TRUE(backend_->Screenshot(file)) << name;
        if (const char* keep = std::getenv("TESSIVO_KEEP_SCREENSHOTS"); keep && *keep) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        auto image = PngImage::Load(file);
        if (!image) ADD_FAILURE() << "screenshot unreadable: " << file;
        return image;
    }

    testsupport::LogCapture logs;

private:
    testsupport::TempDir temp_;
    engine::sdl::SdlBackend* backend_ = nullptr;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace sdltest
