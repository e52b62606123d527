#pragma once
// Shows the English or the Turkish version of a piece of prepared content, once at scene start.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/services.h"
#include "engine/component.h"

namespace i18n {

class Leveldil : public engine::Component {
public:
    // The two objects are "textbir" and "tr" unless the scene names others in the settings
    // ({"type":"Leveldil","textbir":"introEn","tr":"introTr"}), so a scene can hold several.
    Leveldil(core::Services& s, const nlohmann::json& config);
    void bind(engine::Binder& b) override;
    void start() override;

    engine::Object* textbir = nullptr;  // the English version
    engine::Object* tr = nullptr;       // the Turkish version
    int32_t deger = 0;

private:
    core::Services& services_;
    std::string englishName_ = "textbir";
    std::string turkishName_ = "tr";
};

}  // namespace i18n
