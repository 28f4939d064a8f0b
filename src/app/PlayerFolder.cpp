/*
 * Builds a throwaway data folder and seeds its preference file, so that a game started on it skips
 * first-launch handling.
 */
#include "app/PlayerFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace app {

std::string makeReturningPlayerFolder(const std::string& name, int step, int lastTrack) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / (name + ".XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so from here on tmpl holds the real folder's
    // path.
    if (ec || !mkdtemp(tmpl.data())) return {};
    std::unique_ptr<sr::PreferenceStore> store = sr::openPreferenceFile(tmpl + "/" + sr::kPreferenceFileName);
    store->setInt(prefkey::kLanguage, 0);
    store->setInt(prefkey::kQuality, step);
    if (lastTrack >= 0) store->setInt(prefkey::kLastTrack, lastTrack);
    store->flush();
    return tmpl;
}

}  // namespace app
