// Message boxes written to standard error while no window can show them.
#include "platform/message_box.hpp"

#include <cstdio>

namespace window {

void emit_error_message(std::string_view text, bool fatal) {
	std::string_view const caption = fatal ? fatal_error_caption : error_caption;
	// By length: a text quoting a damaged file may hold NUL bytes.
	std::fwrite(caption.data(), 1, caption.size(), stderr);
	std::fputc('\n', stderr);
	std::fwrite(text.data(), 1, text.size(), stderr);
	if(text.empty() || text.back() != '\n')
		std::fputc('\n', stderr);
	std::fflush(stderr);
}

} // namespace window
