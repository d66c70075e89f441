// The save scheme every manager follows: each saved field is an int under its own key; loaded
// once when the scene starts (a stored 1 makes it 1, anything else leaves it), written every frame.
// Game layer, shared state (state/).
#pragma once

#include <string>
#include <vector>

#include "platform/progress_store.h"

namespace game {

struct SavedField {
    std::string key;
    std::string name;  // the field's own name (`t7open`, `Panel1_In[2]`)
    int* field;
};

// One manager's saved fields in storage order, with their store keys looked up once.
class SavedFields {
public:
    void add(std::string key, std::string name, int& field) {
        fields_.push_back({std::move(key), std::move(name), &field});
    }
    const std::vector<SavedField>& fields() const { return fields_; }

    // Load rule: read with default 0; exactly 1 sets the field to 1, any other value leaves it.
    void load(engine::ProgressStore& store) {
        bind(store);
        for (const Bound& b : bound_)
            if (store.get(b.key, 0) == 1) *b.field = 1;
    }
    // Save rule: write every field, changed or not (the store only writes out real changes). Runs
    // every frame: through keys resolved once, no name is looked at.
    void save(engine::ProgressStore& store) {
        bind(store);
        for (const Bound& b : bound_) store.set(b.key, *b.field);
    }
    // `All`: every saved field back to 0; the next save writes the zeros.
    void clear() {
        for (auto& f : fields_) *f.field = 0;
    }

private:
    struct Bound {
        engine::ProgressStore::Key key;
        int* field;
    };
    void bind(engine::ProgressStore& store) {
        if (boundTo_ == &store && bound_.size() == fields_.size()) return;
        bound_.clear();
        for (auto& f : fields_) bound_.push_back({store.key(f.key), f.field});
        boundTo_ = &store;
    }

    std::vector<SavedField> fields_;
    std::vector<Bound> bound_;  // each field with its key, packed for the per-frame save
    const engine::ProgressStore* boundTo_ = nullptr;
};

}  // namespace game
