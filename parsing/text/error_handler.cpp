// Texts of the parse problem reports; players and modders read them in the problem report.
#include "parsing/text/error_handler.hpp"

#include "platform/code_pages.hpp"

namespace parsers {

namespace {

// A quoted text within the limit; a cut does not split a UTF-8 sequence.
void append_quoted(std::string& out, std::string_view text) {
	if(text.size() <= max_quoted_text_bytes) {
		out += text;
		return;
	}
	out += platform::cut_at_code_point(text, max_quoted_text_bytes);
	out += "...";
}

void append_line_of_file(std::string& out, int32_t line, std::string_view file_name) {
	out += std::to_string(line);
	out += " of file ";
	out += file_name;
	out += '\n';
}

} // namespace

bool error_handler::admit(report_list& list) {
	auto found = list.files.find(std::string_view(file_name));
	if(found == list.files.end())
		found = list.files.emplace(file_name, file_tally{}).first;
	file_tally& tally = found->second;
	if(tally.lines < max_report_lines_per_file) {
		++tally.lines;
		return true;
	}
	++tally.left_out;
	std::string const note = "... and " + std::to_string(tally.left_out) + " more problems in file " + file_name +
		" that are not listed\n";
	if(tally.note_size == 0) {
		tally.note_at = list.text.size();
		list.text += note;
	} else if(note.size() == tally.note_size) {
		list.text.replace(tally.note_at, note.size(), note);
	} else {
		// The count gained a digit: the closing lines written after this one move along.
		list.text.replace(tally.note_at, tally.note_size, note);
		for(auto& [name, other] : list.files) {
			if(other.note_size != 0 && other.note_at > tally.note_at)
				other.note_at += note.size() - tally.note_size;
		}
	}
	tally.note_size = note.size();
	return false;
}

void error_handler::append(report_list& list, report_piece const* pieces, size_t count, std::string_view name, int32_t line) {
	if(&list == &errors_list)
		++error_count;
	if(!admit(list))
		return;
	std::string& out = list.text;
	size_t const start = out.size();
	for(size_t i = 0; i < count; ++i) {
		switch(pieces[i].fill) {
		case report_piece::slot::none:
			out += pieces[i].text;
			break;
		case report_piece::slot::name:
			append_quoted(out, name);
			break;
		case report_piece::slot::line:
			out += std::to_string(line);
			break;
		case report_piece::slot::file:
			out += file_name;
			break;
		}
	}
	if(&list == &errors_list)
		last_error.assign(out, start);
}

void error_handler::append_at_line(report_list& list, std::initializer_list<std::string_view> parts, int32_t line) {
	if(&list == &errors_list)
		++error_count;
	if(!admit(list))
		return;
	size_t const start = list.text.size();
	for(auto p : parts)
		append_quoted(list.text, p);
	append_line_of_file(list.text, line, file_name);
	if(&list == &errors_list)
		last_error.assign(list.text, start);
}

void error_handler::mark_fatal() {
	if(fatal_line.empty()) {
		// The last line of the last error, without its line feed.
		size_t end = last_error.size();
		while(end > 0 && (last_error[end - 1] == '\n' || last_error[end - 1] == '\r'))
			--end;
		size_t start = end;
		while(start > 0 && last_error[start - 1] != '\n')
			--start;
		fatal_line.assign(last_error, start, end - start);
	}
	fatal = true;
}

void error_handler::unhandled_free_value(token_and_type const& t) {
	error_at_line({ "unexpected free value ", t.content, " found on line " }, t.line);
}

void error_handler::unhandled_association_key(token_and_type const& t) {
	error_at_line({ "unexpected value key ", t.content, " found on line " }, t.line);
}

void error_handler::unhandled_group_key(token_and_type const& t) {
	error_at_line({ "unexpected group key ", t.content, " found on line " }, t.line);
}

void error_handler::unhandled_free_group(token_and_type const& t) {
	error_at_line({ "unhandled free set beginning with  ", t.content, " found on line " }, t.line);
}

void error_handler::bad_association_token(std::string_view text, int32_t line) {
	error_at_line({ "tried to parse  ", text, " as equality or comparison on line " }, line);
}

void error_handler::bad_unsigned_int(std::string_view text, int32_t line) {
	error_at_line({ "tried to parse  ", text, " as an unsigned integer on line " }, line);
}

void error_handler::bad_int(std::string_view text, int32_t line) {
	error_at_line({ "tried to parse  ", text, " as an integer on line " }, line);
}

void error_handler::bad_tag(int32_t line) {
	static constexpr auto form = make_report(report::file, " line ", report::line, ": encountered a tag that was not three characters\n");
	error(form, {}, line);
}

void error_handler::nesting_too_deep(int32_t line, int32_t limit) {
	++nesting_count;
	error_at_line({ "too deeply nested group (more than ", std::to_string(limit), " levels) skipped, found on line " }, line);
}

void error_handler::stray_close_brace(int32_t line) {
	static constexpr auto form = make_report("unmatched closing brace found on line ", report::line, " of file ", report::file,
		"; the rest of the file was not read\n");
	warning(form, {}, line);
}

void error_handler::file_not_opened(std::string_view path) {
	++error_count;
	if(!admit(errors_list))
		return;
	size_t const start = errors_list.text.size();
	errors_list.text += "File ";
	errors_list.text += path;
	errors_list.text += " could not be opened\n";
	last_error.assign(errors_list.text, start);
}

void error_handler::error_at_line(std::initializer_list<std::string_view> parts, int32_t line) {
	append_at_line(errors_list, parts, line);
}

void error_handler::warning_at_line(std::initializer_list<std::string_view> parts, int32_t line) {
	append_at_line(warnings_list, parts, line);
}

} // namespace parsers
