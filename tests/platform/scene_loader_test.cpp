// Scene files: what they build, and the errors that name the file, the object and the name at
// fault. Tests (tests/platform).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/engine.h"
#include "platform/json_read.h"
#include "platform/scene_loader.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

// Has one field for each kind of value the scenes below set. The initial values matter as well: a
// list made with a length here is held to it by the loader cases, so changing a default can change
// which scenes are refused.
class Holder : public engine::Component {
public:
    static constexpr const char* kType = "Holder";
    int number = 0;
    float fraction = 0;
    std::string words;
    // Registered as required: the cases expect a load to fail both when a scene leaves this out
    // and when it sets it to null.
    engine::Object* target = nullptr;
    // The length of 2 is the rule under test: [4, 5] loads, while lists of four or of no entries
    // must fail with "2 entries" in the message.
    std::vector<int> cells = std::vector<int>(2);
    // Starts empty and still takes the two entries of the first test, so an empty default does not
    // fix the length.
    std::vector<engine::Object*> marks;
    engine::PictureList pages;
    engine::PictureList slides{{engine::kNoPicture, engine::kNoPicture, engine::kNoPicture}};  // made with 3
    std::vector<engine::Object*> lamps = std::vector<engine::Object*>(2);                      // made with 2
    engine::Sound ding;
    // Registered like the other fields, yet a scene that sets it must be refused with the field's
    // name in the error.
    engine::SoundPlayer* player = nullptr;
    void Press() {}
};

// Linked to the Holder on "Keeper", bound when the scene loads.
class Seeker : public engine::Component {
public:
    engine::Link<Holder> keeper;
};

// Built on the first call and kept until the program ends, so each harness in these tests can
// share the one registry by reference. Being const, it cannot be altered by one test for the next.
const engine::ComponentRegistry& registry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Holder>("Holder", [](engine::Describe<Holder>& d) {
            d.field("number", &Holder::number).field("fraction", &Holder::fraction).field("words", &Holder::words);
            d.field("target", &Holder::target).required();
            d.field("cells", &Holder::cells).field("marks", &Holder::marks).field("pages", &Holder::pages);
            d.field("slides", &Holder::slides).field("lamps", &Holder::lamps);
            d.field("ding", &Holder::ding).field("player", &Holder::player);
            // The name given here is the part after the dot in a button's call: "Keeper.Press"
            // means this handler on the object "Keeper".
            d.handler("Press", &Holder::Press);
        });
        // The link carries the name of the object it looks for, so a scene gives Seeker no fields.
        // The last two rows of the error table break it in two ways: no "Keeper" at all, and a
        // "Keeper" without a Holder.
        reg.add<Seeker>("Seeker", [](engine::Describe<Seeker>& d) { d.link("keeper", &Seeker::keeper, "Keeper"); });
        return reg;
    }();
    return r;
}

// A scene whose one holder object gets `fields`, plus `extra` objects.
std::string sceneWith(const std::string& fields, const std::string& extra = "") {
    // The raw string stops inside the open fields object, right after "target": "Keeper". With
    // fields `"number": 3` the text goes on as `, "number": 3`, then "}}]}" closes the fields, the
    // component, the component list and the object, and "]}" closes the object list and the scene.
    // The target is already given so that a row fails for its own fault and not for the required
    // field; for the same reason `fields` must not name "target" again, since a repeated key is
    // refused.
    return R"({"scene": "S", "pictures": {"a": {"placeholder": "A"}, "b": {"placeholder": "B", "size": [10, 20]}},
      "objects": [{"name": "Keeper", "components": [{"type": "Holder", "fields": {"target": "Keeper")" +
           (fields.empty() ? "" : ", " + fields) + "}}]}" + (extra.empty() ? "" : ", " + extra) + "]}";
}

TEST(SceneLoader, BuildsObjectsButtonsAndFields) {
    TempDir dir;
    // Four bytes are enough: the test looks only at the role and the file name, but the file has
    // to exist, because a missing sound makes the load fail.
    dir.write("sounds/ding.wav", "RIFF");
    // The pages are listed as "b", "a", against the order in which the pictures are declared, so
    // the index checks below would notice a list filled in declaration order.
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
    // Keeper's own field names Keeper, so this also covers an object that refers to itself.
    EXPECT_EQ(holder.target, &h.object("Keeper"));
    EXPECT_EQ(holder.cells, (std::vector<int>{4, 5}));
    // A null entry keeps its place in the list as nullptr; only the required target refuses null.
    EXPECT_EQ(holder.marks, (std::vector<engine::Object*>{&h.object("Keeper"), nullptr}));
    // An ASSERT, because the page indices checked further down mean nothing unless there are
    // exactly two entries.
    ASSERT_EQ(holder.pages.entries.size(), 2u);
    // The role is the name of the field, not something taken from the file's path.
    EXPECT_EQ(holder.ding.role, "ding");
    EXPECT_EQ(holder.ding.file, "sounds/ding.wav");

    engine::Object& panel = h.object("Panel");
    EXPECT_EQ(panel.localPosition(), (engine::Vec3{10, -20, 3}));
    // Only Panel is set inactive. Knob says nothing of its own about being active, and is hidden
    // below purely through its parent.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(panel.clipsChildren());
    engine::Object& knob = h.object("Knob");
    EXPECT_EQ(knob.parent(), &panel);
    EXPECT_FALSE(knob.shownInHierarchy());
    const engine::Image* image = knob.image();
    // Stops the test here on null, since the next lines read through the pointer.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->alpha, 1.5f) << "alpha is kept as set; drawing clamps it";
    // Knob shows "a", which is entry 1 of the pages; entry 0 is "b". Index 2 is one past the end
    // and has to answer false.
    EXPECT_TRUE(image->shows(holder.pages, 1));
    EXPECT_FALSE(image->shows(holder.pages, 0));
    EXPECT_FALSE(image->shows(holder.pages, 2));
    // The scene lists the same call twice and both are kept: repeated calls are not merged.
    EXPECT_EQ(knob.button()->calls.size(), 2u);
    // Knob has a button and takes touches even though its parent is inactive, so this answer is
    // about the object itself and not about whether it is shown.
    EXPECT_TRUE(knob.takesTouch());
    EXPECT_FALSE(panel.takesTouch()) << "a plain container lets touches through";
}

// Runs one table of faulty scenes. For each row a good scene is loaded first, then the faulty one
// has to throw a ContentError whose text holds all of the row's mentions, and the good scene has
// to remain current and get through another frame.
TEST(SceneLoader, NamesTheFileTheObjectAndTheNameAtFault) {
    struct Case {
        const char* what;
        std::string scene;
        // Plain substrings, each of which must occur in the message. Object names are given with
        // their quotes, as "\"B\"", so that a stray letter B elsewhere in the text does not count
        // as naming the object.
        std::vector<std::string> mentions;
        // Left null by rows that need only the scene file. Otherwise it runs before the harness is
        // made, so the engine starts with the files in place.
        std::function<void(const TempDir&)> files = nullptr;  // what else the content folder holds
    };
    // Repeats the opening text, then the inner text, then the closing text: depth 2 with "[" and
    // "]" and nothing inside gives "[[]]".
    auto nested = [](int depth, const std::string& open, const std::string& close, const std::string& inner) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // The scene has no objects, so nothing uses the picture: declaring it must be enough to make
    // the load fail.
    auto pictureFile = [](const char* file) {
        return R"({"scene": "S", "pictures": {"p": {"file": ")" + std::string(file) + R"("}}, "objects": []})";
    };
    // Takes the canvas as raw JSON text, which lets a row pass an array holding a string as easily
    // as one holding numbers.
    auto canvas = [](const char* size) {
        return R"({"scene": "S", "canvas": )" + std::string(size) + R"(, "objects": []})";
    };
    // Ends just before the fields object, for rows that must set "target" themselves, which
    // sceneWith has already done. Such a row also supplies the closing brackets: in `{"target":
    // null}}]}]}` the first brace ends the fields, and the rest ends the component, its list, the
    // object, the object list and the scene.
    const std::string lone = R"({"scene": "S", "objects": [{"name": "K", "components": [{"type": "Holder", "fields": )";
    // The number rows sit on different sides of several limits. 10000000000 is above the 32-bit
    // maximum of 2147483647, and -3000000000 is below the minimum of -2147483648. 1e10 is written
    // as a floating-point number, so it is refused for its kind and not its size. 1e39 is beyond
    // the largest float, about 3.4e38, whereas a position of 1e30 and a size of 1e9 would fit a
    // float and must still be refused, so those limits are tighter than the type's.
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
        // A damaged or hand-edited file: refused at once, not at the first frame or later.
        {"required link null", lone + R"({"target": null}}]}]})", {"\"K\"", "target", "null"}},
        {"int list of another length", sceneWith(R"("cells": [0, 0, 0, 0])"), {"cells", "2 entries"}},
        {"int list emptied", sceneWith(R"("cells": [])"), {"cells", "2 entries"}},
        {"object list of another length", sceneWith(R"("lamps": ["Keeper"])"), {"lamps", "2 entries"}},
        {"picture list emptied", sceneWith(R"("slides": [])"), {"slides", "empty"}},
        {"int beyond 32 bits", sceneWith(R"("number": 10000000000)"), {"number", "does not fit"}},
        {"int list entry beyond 32 bits", sceneWith(R"("cells": [1, -3000000000])"), {"cells", "does not fit"}},
        {"int written with an exponent", sceneWith(R"("number": 1e10)"), {"number", "int"}},
        {"float beyond any float", sceneWith(R"("fraction": 1e39)"), {"fraction"}},
        {"position beyond any float", sceneWith("", R"({"name": "B", "pos": [1e39, 0]})"), {"\"B\"", "pos"}},
        {"position far off", sceneWith("", R"({"name": "B", "pos": [0, 0, 1e30]})"), {"\"B\"", "pos"}},
        {"negative size", sceneWith("", R"({"name": "B", "size": [-1, 5]})"), {"\"B\"", "size"}},
        {"scale of zero", sceneWith("", R"({"name": "B", "scale": 0})"), {"\"B\"", "scale"}},
        {"negative scale", sceneWith("", R"({"name": "B", "scale": -2})"), {"\"B\"", "scale"}},
        {"scale of text", sceneWith("", R"({"name": "B", "scale": "big"})"), {"\"B\"", "scale"}},
        {"enormous size", sceneWith("", R"({"name": "B", "size": [5, 1e9]})"), {"\"B\"", "size"}},
        {"canvas of zero", canvas("[0, 0]"), {"canvas"}},
        {"negative canvas", canvas("[-720, 1280]"), {"canvas"}},
        {"enormous canvas", canvas("[100000, 100000]"), {"canvas"}},
        {"canvas of text", canvas(R"(["a", 1])"), {"canvas"}},
        {"two objects of one name", sceneWith("", R"({"name": "Keeper"})"), {"Keeper", "second object"}},
        {"a key twice in the fields", sceneWith(R"("number": 1, "number": 2)"), {"number", "twice"}},
        {"a key twice in an object", sceneWith("", R"({"name": "B", "pos": [1, 2], "pos": [3, 4]})"), {"pos", "twice"}},
        {"two components of one type", lone + R"({"target": "K"}}, {"type": "Holder", "fields": {"target": "K"}}]}]})",
         {"\"K\"", "two Holder"}},
        {"objects nested 20,000 deep",
         R"({"scene": "S", "objects": [)" + nested(20000, R"({"name": "x", "children": [)", "]}", "") + "]}",
         {"scenes/S.json", "nested"}},
        {"objects nested past the limit with unique names",
         [&] {
             // Gives the objects different names, "o0" to "o149", so that the second-object error
             // cannot be what stops the load. 150 levels are past the limit of 100 that the
             // message has to state.
             std::string text = R"({"scene": "S", "objects": [)";
             for (int i = 0; i < 150; ++i) text += R"({"name": "o)" + std::to_string(i) + R"(", "children": [)";
             for (int i = 0; i < 150; ++i) text += "]}";
             return text + "]}";
         }(),
         {"nested more than 100"}},
        {"a field nested 100,000 deep", sceneWith(R"("cells": )" + nested(100000, "[", "]", "")), {"nested"}},
        {"a value of the wrong type", sceneWith("", R"({"name": "B", "active": 3})"), {"\"B\"", "boolean"}},
        {"start order naming nothing", R"({"scene": "S", "start_order": ["Nobody"], "objects": []})", {"Nobody"}},
        {"picture file a folder", pictureFile("pictures/dir.svg"), {"\"p\"", "pictures/dir.svg", "not a regular file"},
         [](const TempDir& d) { d.write("pictures/dir.svg/inside", "x"); }},
        {"picture file a link to /dev/zero", pictureFile("pictures/zero.svg"), {"pictures/zero.svg", "not a regular file"},
         [](const TempDir& d) {
             // Making a symlink does not create the folder it goes in.
             std::filesystem::create_directories(d / "pictures");
             // Reading /dev/zero never reaches an end, so the loader has to look at what kind of
             // file it is before reading it to the end.
             std::filesystem::create_symlink("/dev/zero", d / "pictures/zero.svg");
         }},
        {"picture file far too large", pictureFile("pictures/big.svg"), {"pictures/big.svg", "larger than"},
         [](const TempDir& d) { d.write("pictures/big.svg", std::string(engine::FolderContent::kMaxContentFile + 1, ' ')); }},
        {"sound file a folder", sceneWith(R"("ding": "sounds/dir.wav")"), {"ding", "not a regular file"},
         [](const TempDir& d) { d.write("sounds/dir.wav/inside", "x"); }},
        {"the object a class finds is missing", R"({"scene": "S", "objects": [{"name": "Finder", "components": [{"type": "Seeker"}]}]})",
         {"\"Finder\"", "Seeker", "\"Keeper\""}},
        {"the object a class finds lacks its component",
         R"({"scene": "S", "objects": [{"name": "Keeper"}, {"name": "Finder", "components": [{"type": "Seeker"}]}]})",
         {"\"Finder\"", "Holder", "\"Keeper\""}},
    };
    // Each row gets its own folder and engine, so no picture, file or scene carries over from one
    // row to the next.
    for (const Case& c : cases) {
        TempDir dir;
        // Loaded before the faulty scene, so that there is a scene on screen that the failure
        // could wrongly replace.
        dir.write("scenes/Good.json", R"({"scene": "Good", "objects": [{"name": "Shown"}]})");
        dir.write("scenes/S.json", c.scene);
        // Calling an empty std::function would throw, hence the test.
        if (c.files) c.files(dir);
        auto h = testing_support::makeHarness(registry(), dir.path().string());
        h.engine->loadScene("Good");
        // Written out as try and catch because EXPECT_THROW alone does not give access to the
        // message. ADD_FAILURE records a scene that loaded without leaving the loop, so the
        // remaining rows still run.
        try {
            h.engine->loadScene("S");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& e) {
            for (const auto& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(h.scene().name(), "Good") << c.what << ": the scene on screen stays";
        // A frame after the failure would bring out damage the refused load had done to the
        // running scene, which comparing names would miss.
        h.frames(1);
    }
}

TEST(SceneLoader, SceneNamesCannotReachOutsideTheContent) {
    TempDir dir;
    dir.write("secret.json", R"({"scene": "x", "objects": []})");
    auto h = testing_support::makeHarness(registry(), (dir / "content").string());
    // Covers a name that climbs up a folder, an absolute path, a name with a slash in it, and a
    // plain name with no file behind it. All four must end in the same kind of error.
    for (const char* name : {"../secret", "/etc/passwd", "a/b", "Missing"})
        EXPECT_THROW(h.engine->loadScene(name), engine::ContentError) << name;
    // Nothing was loaded beforehand, so there is no earlier scene to keep and the pointer stays
    // null.
    EXPECT_EQ(h.engine->scene(), nullptr);
}

TEST(SceneLoader, AFailedLoadKeepsTheSceneThatWasShown) {
    TempDir dir;
    dir.write("scenes/S.json", sceneWith(""));
    // Valid JSON, but a list where a scene object is expected, so this fails after parsing, unlike
    // the "not JSON" row above.
    dir.write("scenes/Broken.json", "[]");
    auto h = testing_support::makeHarness(registry(), dir.path().string());
    h.engine->loadScene("S");
    EXPECT_THROW(h.engine->loadScene("Broken"), engine::ContentError);
    EXPECT_EQ(h.scene().name(), "S");
    // Checks that the objects are still there too, not only the scene's name.
    EXPECT_NE(h.scene().find("Keeper"), nullptr);
}

// One picture name in two scenes: the second finds the picture the first read, without reading
// its file again when it names the same file, and refuses another picture under that name.
TEST(SceneLoader, APictureNamedAgainIsTheOneAlreadyReadAndAnotherUnderItsNameIsRefused) {
    const std::string svg = "<svg>one</svg>", other = "<svg>two</svg>";
    struct Case {
        const char* what;
        const char* first;   // the picture "p" in the first scene
        const char* second;  // ... in the second
        bool loads;
    };
    // What counts is the picture's contents, not its path: same.svg holds the same text as a.svg
    // and is accepted, b.svg holds another and is refused. By the second load a.svg on the disk
    // has changed, so same.svg can only match the text the engine kept from the first load.
    const Case cases[] = {
        {"the same file, changed on the disk in between (not read again)", R"({"file": "pictures/a.svg"})",
         R"({"file": "pictures/a.svg"})", true},
        {"another file with the same contents", R"({"file": "pictures/a.svg"})", R"({"file": "pictures/same.svg"})", true},
        {"another file with other contents", R"({"file": "pictures/a.svg"})", R"({"file": "pictures/b.svg"})", false},
        {"a placeholder where a file was", R"({"file": "pictures/a.svg"})", R"({"placeholder": "A"})", false},
        {"the same placeholder", R"({"placeholder": "A"})", R"({"placeholder": "A"})", true},
        {"another placeholder", R"({"placeholder": "A"})", R"({"placeholder": "B"})", false},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure below, since the checks in this loop do not
        // print it themselves.
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("pictures/a.svg", svg);
        dir.write("pictures/same.svg", svg);
        dir.write("pictures/b.svg", other);
        // `picture` is the raw JSON object for "p", so a row can pass either a file or a
        // placeholder.
        auto scene = [](const char* name, const char* picture) {
            return std::string(R"({"scene": ")") + name + R"(", "pictures": {"p": )" + picture +
                   R"(}, "objects": [{"name": "O", "picture": "p"}]})";
        };
        dir.write("scenes/First.json", scene("First", c.first));
        dir.write("scenes/Second.json", scene("Second", c.second));
        auto h = testing_support::makeHarness(registry(), dir.path().string());
        h.engine->loadScene("First");
        // The id and the text are copied out now, because the second load replaces the scene they
        // are reached through.
        const engine::PictureId id = h.scene().find("O")->image()->picture;
        const std::string held = h.engine->pictures().get(id)->svg;
        // Makes a second read visible. In the row that names a.svg twice, reading it again would
        // yield "two" in place of the held "one", and the load or the checks below would fail.
        dir.write("pictures/a.svg", other);
        if (!c.loads) {
            // A refused second scene leaves nothing more to compare, so the loop goes on to the
            // next row.
            EXPECT_THROW(h.engine->loadScene("Second"), engine::ContentError);
            continue;
        }
        h.engine->loadScene("Second");
        EXPECT_EQ(h.scene().find("O")->image()->picture, id);
        EXPECT_EQ(h.engine->pictures().get(id)->svg, held);
    }
}

// The object named `name` anywhere in a list of scene objects, with the list that holds it.
std::pair<engine::JsonValue*, rapidjson::SizeType> findObject(engine::JsonValue& objects, const std::string& name) {
    // Searches depth first and hands back the list together with the index, because removing an
    // object needs the array that holds it, which may be some object's children. The result holds
    // only until that array is changed.
    for (rapidjson::SizeType i = 0; i < objects.Size(); ++i) {
        if (objects[i]["name"] == name.c_str()) return {&objects, i};
        // Asking first matters: in RapidJSON, looking up a member that is not there with [] is an
        // assertion failure, not an empty result.
        if (objects[i].HasMember("children"))
            if (auto found = findObject(objects[i]["children"], name); found.first) return found;
    }
    // A null list means the name was not found at this level or below; the recursion tests for it
    // and moves on to the next object.
    return {nullptr, 0};
}

// The game's own scene, edited by hand in the ways that once crashed the first frame or the load
// itself, or saved freed memory into the progress file: each now fails to load with an error
// that names the object, and the title stays on screen and keeps running.
TEST(SceneLoader, AGameSceneEditedByHandFailsToLoadAndTheTitleStays) {
    using Json = engine::JsonValue;
    using Allocator = engine::JsonDocument::AllocatorType;
    struct Case {
        const char* what;
        // Changes the parsed scene in place. The allocator is the document's own, as RapidJSON
        // needs it for whatever memory the added values take.
        std::function<void(Json& objects, Allocator& a)> edit;
        std::vector<std::string> mentions;
    };
    // Field `field` of the first component of `object` set to `value`, added if the scene leaves it out.
    auto set = [](Json& objects, const char* object, const char* field, Json value, Allocator& a) {
        auto [list, i] = findObject(objects, object);
        Json& fields = (*list)[i]["components"][0]["fields"];
        // Replaces the value when the field is already there instead of adding it again, since a
        // key given twice is an error of its own and would hide the one the row is after.
        // Assigning a RapidJSON value moves it, so `value` is used up here.
        if (auto at = fields.FindMember(field); at != fields.MemberEnd()) at->value = value;
        else fields.AddMember(Json(field, a), value, a);
    };
    // Takes its memory from the scene's allocator, so the finished array can be moved straight
    // into that document.
    auto list = [](std::initializer_list<int> entries, Allocator& a) {
        Json out(rapidjson::kArrayType);
        for (int e : entries) out.PushBack(e, a);
        return out;
    };
    // Rows that call `set` or `list` capture them by reference, so both have to be declared before
    // this table and live as long as it does.
    const std::vector<Case> cases = {
        {"no item manager", [](Json& o, Allocator&) { auto [l, i] = findObject(o, "ItemManager"); l->Erase(l->Begin() + i); },
         {"\"ItemManager\""}},
        {"the item manager without its component",
         [](Json& o, Allocator&) { auto [l, i] = findObject(o, "ItemManager"); (*l)[i].EraseMember("components"); },
         // The first thing that needs it names it: a slot's button, or MoveManager's link.
         {"ItemManager", "on \"ItemManager\""}},
        {"no button pass manager",
         [](Json& o, Allocator&) { auto [l, i] = findObject(o, "ButtonPassManager"); l->Erase(l->Begin() + i); },
         {"\"ButtonPassManager\""}},
        {"a panel list of four", [&](Json& o, Allocator& a) { set(o, "ItemManager", "Panel1_In", list({0, 0, 0, 0}, a), a); },
         {"\"ItemManager\"", "Panel1_In", "3 entries"}},
        {"the coin tray emptied", [&](Json& o, Allocator& a) { set(o, "ItemManager", "Coin_In", list({}, a), a); }, {"Coin_In"}},
        {"the hint pages emptied", [&](Json& o, Allocator& a) { set(o, "MoveManager", "Kouryaku_Sp", list({}, a), a); },
         {"Kouryaku_Sp", "empty"}},
        {"a link the frame loop follows set to null",
         [&](Json& o, Allocator& a) { set(o, "MoveManager", "PMove_Go", Json(), a); }, {"\"MoveManager\"", "PMove_Go", "null"}},
        {"the navigation panel set to null", [&](Json& o, Allocator& a) { set(o, "MoveManager", "LeftRightBack", Json(), a); },
         {"LeftRightBack"}},
        {"a second move manager",
         [](Json& o, Allocator& a) {
             // PushBack moves its argument, so the object is deep-copied first; pushing the
             // original would leave a null in its place and still only one MoveManager. The copy
             // goes into the top-level list, wherever the original sits, so this also shows that
             // names must be unique across the whole scene.
             auto [l, i] = findObject(o, "MoveManager");
             Json copy((*l)[i], a);
             o.PushBack(copy, a);
         },
         {"second object", "MoveManager"}},
    };
    // Read once and copied into a string. Each row parses it afresh, so one row's edit never
    // reaches the next.
    const std::string original = *engine::FolderContent(ESCAPE_CONTENT_DIR).read("scenes/GameScene.json");
    for (const Case& c : cases) {
        TempDir dir;
        // The whole content folder is copied so that the title scene and everything the game scene
        // refers to are present, leaving the edit as the only fault, and the real content is not
        // touched.
        std::filesystem::copy(ESCAPE_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
        engine::JsonDocument scene;
        scene.Parse(original.c_str());
        c.edit(scene["objects"], scene.GetAllocator());
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        // Accept walks the edited document and feeds it to the writer, which puts the JSON text
        // into the buffer; the write after it replaces the copied scene file.
        scene.Accept(writer);
        dir.write("scenes/GameScene.json", text.GetString());
        // Uses the game's own component registry, since these scenes name its components and not
        // the Holder and Seeker above.
        auto h = testing_support::makeHarness(game::gameRegistry(), dir.path().string());
        h.engine->loadScene("TitleScene");
        // Lets the title run before the failed load, so the two frames afterwards show it carrying
        // on and not merely starting.
        h.frames(1);
        try {
            h.engine->loadScene("GameScene");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& e) {
            for (const auto& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(h.scene().name(), "TitleScene") << c.what;
        h.frames(2);
    }
}

}  // namespace

// A stand-in hint page carries a whole paragraph: each line of its label is a line of its own,
// all of them inside the picture.
TEST(PlaceholderPicture, EachLineOfTheLabelIsDrawnOnItsOwnLineInsideThePicture) {
    // The label splits into three lines: "TITLE", an empty one and a longer one. The count of 3
    // below means the empty line gets a text element too.
    std::string svg = engine::placeholderSvg("TITLE\n\na longer line of the page", "#fff", {640, 900});
    std::size_t texts = 0;
    // Searching on from one past the last match is what moves the loop forward; starting at the
    // match itself would find it again without end.
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) ++texts;
    EXPECT_EQ(texts, 3u);
    EXPECT_EQ(svg.find("\n"), std::string::npos) << "no line break is left to the renderer";
    // The tags directly on both sides show that nothing from the other lines shares this element.
    EXPECT_NE(svg.find(">TITLE</text>"), std::string::npos);
}
