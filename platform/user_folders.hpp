// User folders (settings, saves, templates, out-of-sync dumps, scenarios, data dumps) and whole-file writing.
#pragma once
#include <cstdint>

#include "platform/file_system.hpp"

namespace fs {

// Native folders under "$XDG_DATA_HOME/Sorvelin Engine" (settings; else ~/.local/share) and
// "$XDG_DOCUMENTS_DIR/Sorvelin Engine/..." (the others; else ~/Documents), created on each call.
// With neither the variable nor HOME (absolute paths only) the folder's path is empty, and
// nothing can be written to or read from it.
folder settings_folder();
folder save_games_folder();
folder templates_folder();
folder oos_folder();
folder scenarios_folder();
folder data_dumps_folder();

// A name of one file in a folder: not empty, not "." or "..", no `/`, `\`, NUL or other
// control character. Names built from game data must pass this before they are written.
bool is_safe_file_name(native_string_view name);

// Replaces the whole content of the file in a native folder with the bytes. The old file stays
// intact until the new content is on disk (written to a temporary file in the same folder,
// flushed, then renamed over it). False when nothing was written: no folder, an unsafe name, a
// failed or short write; errno then says why (ENOENT without a folder, EINVAL for an unsafe name).
[[nodiscard]] bool write_file(folder const& f, native_string_view file_name, char const* data, uint32_t size);

// Removes the temporary files that write_file leaves behind when its process dies between the write
// and the rename (".write-<pid>-<n>.tmp") and whose process no longer runs; a live process's are
// kept, as are names of any other form. The number removed.
uint32_t remove_stale_temporaries(folder const& f);

// True when the native folder holds an entry of that name.
[[nodiscard]] bool file_exists(folder const& f, native_string_view file_name);

// name_of(0), name_of(1), ...: the first name that no entry of the native folder holds.
template<typename F>
native_string first_free_name(folder const& f, F&& name_of) {
	for(uint32_t n = 0;; ++n) {
		native_string name = name_of(n);
		if(!file_exists(f, name))
			return name;
	}
}

} // namespace fs
