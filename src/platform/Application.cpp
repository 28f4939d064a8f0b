/*
 * Supplies the version text, 0.0.0 unless the build defines one, and forwards log lines.
 */
#include "platform/Application.h"

#include "platform/Log.h"

#ifndef SCRAPRALLY_VERSION
#define SCRAPRALLY_VERSION "0.0.0"
#endif

namespace sr {

const char* gameVersion() { return SCRAPRALLY_VERSION; }

void Application::log(std::string_view line) const { logLine(line); }

}  // namespace sr
