#pragma once
// The registry of the game's shared fields: each class-level field the components
// share, under its owner-qualified name ("Scenario.res"), with its start value and
// its text form. Each owner registers its own fields in its own unit (beside the
// declarations); the tests' reset, the script runner and the tests walk the registry.
//
// Text forms: bools "true"/"false"; numbers in the game's general number form
// ("61", "83.4"); text as it is; vectors "(x, y, z)" and colours "(r, g, b, a)";
// the texture-weight reference "set" or "none".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace sr {
class AlphaMap;
}

namespace shared {

// Text form of each field type, and reading it back. read gives nothing for text
// that is not a value of the type (whitespace inside vectors is optional).
std::string show(bool v);
std::string show(int v);
std::string show(float v);
std::string show(const std::string& v);
std::string show(const sr::Vec3& v);
std::string show(const sr::Color& v);
std::string show(const std::shared_ptr<const sr::AlphaMap>& v);
// Whether `text` describes `v`: nothing when it is no value of the type. Numbers
// compare as numbers ("1.50" describes 1.5).
std::optional<bool> describes(std::string_view text, bool v);
std::optional<bool> describes(std::string_view text, int v);
std::optional<bool> describes(std::string_view text, float v);
std::optional<bool> describes(std::string_view text, const std::string& v);
std::optional<bool> describes(std::string_view text, const sr::Vec3& v);
std::optional<bool> describes(std::string_view text, const sr::Color& v);
std::optional<bool> describes(std::string_view text, const std::shared_ptr<const sr::AlphaMap>& v);

}  // namespace shared

class SharedField {
public:
    explicit SharedField(std::string name) : name_(std::move(name)) {}
    virtual ~SharedField() = default;

    const std::string& name() const { return name_; }          // "Owner.field"
    std::string_view owner() const { return std::string_view(name_).substr(0, name_.find('.')); }
    virtual std::string text() const = 0;                      // the current value
    virtual std::string startText() const = 0;                 // the start value
    virtual bool atStart() const = 0;
    virtual void reset() const = 0;                            // back to the start value
    // Whether the current value is the one `text` describes; nothing when `text`
    // is no value of the field's type.
    virtual std::optional<bool> reads(std::string_view text) const = 0;

private:
    std::string name_;
};

class SharedFields {
public:
    // Registers `field` (a class-level member) under "Owner.field", starting at `start`,
    // the value its declaration gives it.
    template <class T>
    void add(std::string qualifiedName, T& field, std::type_identity_t<T> start) {
        fields_.push_back(std::make_unique<Typed<T>>(std::move(qualifiedName), field, std::move(start)));
    }

    // The field of that name, or null.
    const SharedField* find(std::string_view qualifiedName) const;
    // In registration order: owner by owner, each owner's fields as declared.
    const std::vector<std::unique_ptr<SharedField>>& all() const { return fields_; }

private:
    template <class T>
    class Typed final : public SharedField {
    public:
        Typed(std::string name, T& field, T start) : SharedField(std::move(name)), field_(field), start_(std::move(start)) {}
        std::string text() const override { return shared::show(field_); }
        std::string startText() const override { return shared::show(start_); }
        bool atStart() const override { return field_ == start_; }
        void reset() const override { field_ = start_; }
        std::optional<bool> reads(std::string_view text) const override { return shared::describes(text, field_); }

    private:
        T& field_;
        const T start_;
    };

    std::vector<std::unique_ptr<SharedField>> fields_;
};
