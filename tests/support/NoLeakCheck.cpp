// Linked into test programs that open GL contexts: Mesa leaks at exit from an unloaded module,
// which no suppression can name. The other AddressSanitizer checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
