// Scene files: what they build, and the errors that name the file, the object and the name at
// fault. Tests (tests/platform).
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

class Holder : public engine::Component {
public:
    static constexpr const char* kType = "Holder";
    int number = 0;
    float fraction = 0;
    std::string words;
    engine::Object* target = nullptr;
    std::vector<int> cells = std::vector<int>(2);
    std::vector<engine::Object*> marks;
    engine::PictureList pages;
    engine::Sound ding;
    engine::SoundPlayer* player = nullptr;
    void Press() {}
};

const engine::ComponentRegistry& registry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Holder>("Holder", [](engine::Describe<Holder>& d) {
            d.field("number", &Holder::number).field("fraction", &Holder::fraction).field("words", &Holder::words);
            d.field("target", &Holder::target).required();
            d.field("cells", &Holder::cells).field("marks", &Holder::marks).field("pages", &Holder::pages);
            d.field("ding", &Holder::ding).field("player", &Holder::player);
            d.handler("Press", &Holder::Press);
        });
        return reg;
    }();
    return r;
}

// A scene whose one holder object gets `fields`, plus `extra` objects.
std::string sceneWith(const std::string& fields, const std::string& extra = "") {
    return R"({"scene": "S", "pictures": {"a": {"placeholder": "A"}, "b": {"placeholder": "B", "size": [10, 20]}},
      "objects": [{"name": "Keeper", "components": [{"type": "Holder", "fields": {"target": "Keeper")" +
           (fields.empty() ? "" : ", " + fields) + "}}]}" + (extra.empty() ? "" : ", " + extra) + "]}";
}

TEST(SceneLoader, BuildsObjectsButtonsAndFields) {
    TempDir dir;
    dir.write("sounds/ding.wav", "RIFF");
    dir.write("scenes/S.json", sceneWith(R"("number": 3, "fraction": 0.5, "words": "https://x.example",
        "cells": [4, 5], "marks": ["Keeper", null], "pages": ["b", "a"], "ding": "sounds/ding.wav")",
        R"({"name": "Panel", "pos": [10, -20, 3], "size": [100, 50], "active": false, "clip": true,
            "children": [{"name": "Knob", "picture": "a", "alpha": 1.5, "button": ["Keeper.Press", "Keeper.Press"]}]})"));
    auto h = testing_support::makeHarness(registry(), dir.path().string());
    h.engine->loadScene("S");

    auto& holder = h.component<Holder>("Keeper");
    EXPECT_EQ(holder.number, 3);
    EXPECT_EQ(holder.fraction, 0.5f);
    EXPECT_EQ(holder.words, "https://x.example");
    EXPECT_EQ(holder.target, &h.object("Keeper"));
    EXPECT_EQ(holder.cells, (std::vector<int>{4, 5}));
    EXPECT_EQ(holder.marks, (std::vector<engine::Object*>{&h.object("Keeper"), nullptr}));
    ASSERT_EQ(holder.pages.entries.size(), 2u);
    EXPECT_EQ(holder.ding.role, "ding");
    EXPECT_EQ(holder.ding.file, "sounds/ding.wav");

    engine::Object& panel = h.object("Panel");
    EXPECT_EQ(panel.localPosition(), (engine::Vec3{10, -20, 3}));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(panel.clipsChildren());
    engine::Object& knob = h.object("Knob");
    EXPECT_EQ(knob.parent(), &panel);
    EXPECT_FALSE(knob.shownInHierarchy());
    EXPECT_EQ(knob.image()->alpha, 1.5f) << "alpha is kept as set; drawing clamps it";
    EXPECT_TRUE(knob.image()->shows(holder.pages, 1));
    EXPECT_FALSE(knob.image()->shows(holder.pages, 0));
    EXPECT_FALSE(knob.image()->shows(holder.pages, 2));
    EXPECT_EQ(knob.button()->calls.size(), 2u);
    EXPECT_TRUE(knob.takesTouch());
    EXPECT_FALSE(panel.takesTouch()) << "a plain container lets touches through";
}

TEST(SceneLoader, NamesTheFileTheObjectAndTheNameAtFault) {
    struct Case {
        const char* what;
        std::string scene;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"unknown component", R"({"scene": "S", "objects": [{"name": "O", "components": [{"type": "Nope"}]}]})",
         {"scenes/S.json", "\"O\"", "Nope"}},
        {"unknown handler", sceneWith("", R"({"name": "B", "button": ["Keeper.Prees"]})"), {"\"B\"", "Prees"}},
        {"call on a missing object", sceneWith("", R"({"name": "B", "button": ["Nobody.Press"]})"), {"\"B\"", "Nobody"}},
        {"call without a dot", sceneWith("", R"({"name": "B", "button": ["Press"]})"), {"\"B\"", "OBJECT.HANDLER"}},
        {"unknown field", sceneWith(R"("nmber": 1)"), {"\"Keeper\"", "nmber"}},
        {"field of the wrong kind", sceneWith(R"("number": "three")"), {"\"Keeper\"", "number", "int"}},
        {"object field naming nothing", sceneWith(R"("marks": ["Ghost"])"), {"marks", "Ghost"}},
        {"required field left out",
         R"({"scene": "S", "objects": [{"name": "K", "components": [{"type": "Holder"}]}]})", {"\"K\"", "target"}},
        {"unknown picture", sceneWith(R"("pages": ["zzz"])"), {"zzz"}},
        {"picture file missing", R"({"scene": "S", "pictures": {"p": {"file": "pictures/none.svg"}}, "objects": []})",
         {"pictures/none.svg"}},
        {"sound file missing", sceneWith(R"("ding": "sounds/none.wav")"), {"ding", "sounds/none.wav"}},
        {"player set by the scene", sceneWith(R"("player": "x")"), {"player"}},
        {"misspelt object key", sceneWith("", R"({"name": "B", "postion": [1, 2]})"), {"\"B\"", "postion"}},
        {"bad position", sceneWith("", R"({"name": "B", "pos": [1]})"), {"\"B\"", "pos"}},
        {"not JSON", "{\"scene\": ", {"scenes/S.json"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("scenes/S.json", c.scene);
        auto h = testing_support::makeHarness(registry(), dir.path().string());
        try {
            h.engine->loadScene("S");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& e) {
            for (const auto& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(SceneLoader, SceneNamesCannotReachOutsideTheContent) {
    TempDir dir;
    dir.write("secret.json", R"({"scene": "x", "objects": []})");
    auto h = testing_support::makeHarness(registry(), (dir / "content").string());
    for (const char* name : {"../secret", "/etc/passwd", "a/b", "Missing"})
        EXPECT_THROW(h.engine->loadScene(name), engine::ContentError) << name;
    EXPECT_EQ(h.engine->scene(), nullptr);
}

TEST(SceneLoader, AFailedLoadKeepsTheSceneThatWasShown) {
    TempDir dir;
    dir.write("scenes/S.json", sceneWith(""));
    dir.write("scenes/Broken.json", "[]");
    auto h = testing_support::makeHarness(registry(), dir.path().string());
    h.engine->loadScene("S");
    EXPECT_THROW(h.engine->loadScene("Broken"), engine::ContentError);
    EXPECT_EQ(h.scene().name(), "S");
    EXPECT_NE(h.scene().find("Keeper"), nullptr);
}

}  // namespace
