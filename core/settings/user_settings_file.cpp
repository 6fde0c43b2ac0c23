// Loading the settings file from the settings folder at start-up, and saving it.
#include "core/settings/user_settings_file.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"

namespace ui {

void load_user_settings(sys::state& state) {
	auto& settings = state.user_settings;
	if(auto const file = fs::open_file(fs::settings_folder(), user_settings_file_name)) {
		auto const contents = file->contents();
		(void)read_user_settings(settings, reinterpret_cast<uint8_t const*>(contents.data),
			contents.file_size > 0 ? size_t(contents.file_size) : 0);
		// The bytes were copied into the fields unchecked, so they must be repaired before
		// anything uses them.
		repair_user_settings(settings);
	}
	// Done with or without a file: a name read from the file may fill the array to its last byte,
	// and code reading it as a C string would run past the end.
	settings.locale.back() = 0;
}

bool save_user_settings(sys::state const& state) {
	auto const bytes = write_user_settings(state.user_settings);
	return fs::write_file(fs::settings_folder(), user_settings_file_name, reinterpret_cast<char const*>(bytes.data()),
		uint32_t(bytes.size()));
}

} // namespace ui
