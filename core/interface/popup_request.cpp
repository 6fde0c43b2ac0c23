#include "core/interface/popup_request.hpp"

#include <cstdio>
#include <mutex>

#include "core/interface/interface_members.hpp"
#include "core/state.hpp"

namespace ui {

void set_pending_popup(sys::state& s, std::string_view title, std::string_view text) {
	// By length: a text quoting a damaged file may hold NUL bytes.
	std::fwrite(title.data(), 1, title.size(), stderr);
	std::fputc('\n', stderr);
	std::fwrite(text.data(), 1, text.size(), stderr);
	if(text.empty() || text.back() != '\n')
		std::fputc('\n', stderr);
	std::fflush(stderr);
	auto& ui = s.ui_data;
	std::lock_guard const lock(ui.popup_lock);
	ui.popup_title.assign(title);
	ui.popup_text.assign(text);
	ui.popup_pending = true;
}

} // namespace ui
