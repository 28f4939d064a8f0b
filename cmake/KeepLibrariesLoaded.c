/* Linked into the executables of the sanitizer build only. SDL, EGL and Mesa unload
 * the libraries they open (D-Bus, the GL driver) before the process exits, and
 * LeakSanitizer then cannot name the code that made an allocation ("<unknown
 * module>") nor see the memory their globals still hold, so it reports their
 * caches as leaks that no suppression can match. Keeping every opened library
 * mapped until exit leaves those reachable and every stack readable. */
#include <dlfcn.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
