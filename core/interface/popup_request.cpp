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
	if(!ui.popup_pending) {
		ui.popup_title.assign(title);
		ui.popup_text.assign(text);
		ui.popup_pending = true;
		return;
	}
	ui.popup_waiting.push_back(popup_notice{ std::string(title), std::string(text) });
	if(ui.popup_waiting.size() + 1 <= max_pending_popups)
		return;
	// Too many unread: the oldest goes, and standard error (which keeps it whole above) says so.
	std::fputs("Too many notices wait for the popup; not shown: ", stderr);
	std::fwrite(ui.popup_title.data(), 1, ui.popup_title.size(), stderr);
	std::fputc('\n', stderr);
	std::fflush(stderr);
	ui.popup_title = std::move(ui.popup_waiting.front().title);
	ui.popup_text = std::move(ui.popup_waiting.front().text);
	ui.popup_waiting.pop_front();
}

} // namespace ui
