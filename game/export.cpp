// The tables export: class tables from the registry, the view grid from views/. Game layer (game/).
#include "game/export.h"

#include <nlohmann/json.hpp>

#include "views/view_atlas.h"

namespace game {

std::string exportTables(const engine::ComponentRegistry& registry) {
    using Json = nlohmann::ordered_json;
    // One entry a line, so that a change to a table is a change to its lines.
    auto list = [](const std::vector<Json>& items, const char* indent) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + std::string(indent) + items[i].dump();
        return out + (items.empty() ? "]" : "\n" + std::string(indent).substr(1) + "]");
    };
    std::string text = "{\n \"about\": \"written by `escape classes --json`; never edit by hand\",\n \"classes\": {";
    bool first = true;
    for (const engine::ClassInfo* info : registry.all()) {
        std::vector<Json> fields, handlers, steps;
        for (const engine::FieldInfo& f : info->fields) {
            Json field = {{"name", f.name}, {"kind", std::string(engine::fieldKindName(f.kind))}};
            if (f.required) field["required"] = true;
            if (f.link) field["link"] = {{"class", f.link->type}, {"object", f.link->defaultName}};
            fields.push_back(std::move(field));
        }
        for (const auto& m : info->handlers) handlers.push_back(m.name);
        for (const auto& m : info->steps) steps.push_back(m.name);
        text += std::string(first ? "\n" : ",\n") + "  " + Json(info->type).dump() + ": {\n   \"fields\": " +
                list(fields, "    ") + ",\n   \"handlers\": " + list(handlers, "    ") + ",\n   \"steps\": " +
                list(steps, "    ") + "\n  }";
        first = false;
    }
    std::vector<Json> views;
    for (const ViewCell& cell : viewCells()) views.push_back({{"name", cell.name}, {"column", cell.column}, {"row", cell.row}});
    return text + "\n },\n \"views\": " + list(views, "  ") + "\n}\n";
}

}  // namespace game
