#pragma once
// Where the localisers read the time of the last cloud save, as the cloud variable set keeps it
// ("0" before the first save). Scenes built without a cloud get the "0" source.
#include <functional>
#include <string>

namespace i18n {

using LastSaveTime = std::function<std::string()>;

inline LastSaveTime neverSaved() {
    return [] { return std::string("0"); };
}

}  // namespace i18n
