/*
 * Draws how the applications of a system use one another and explains how their imports were
 * matched. The links section shows the same list of links twice, as an SVG picture and as a table,
 * and the matching section lists what could not be tied up within the system. Positions in the
 * picture all derive from box_middle and the constants below, so boxes and arrows move together
 * when these change. The id functions are shared with the rest of the system page, whose anchors
 * must agree with the links made here.
 */
#include "report/system_html_links.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "page/html_escape.h"
#include "page/html_page.h"
#include "text/text.h"

namespace quantor {

namespace {

// The picture: one box per application, one under the other in command-line
// order. An arrow to an application further down runs on the right of the
// boxes, one to an application further up on the left, so that a link that
// goes both ways shows as two arrows; the further apart two boxes, the wider
// the arrow's bend, so that the arrows from one box stand apart.
constexpr int kWidth = 640;
// The boxes leave 210 units free on either side of the 640, room for the widest bend of 190. A
// pitch of 50 with boxes 30 high leaves gaps of 20.
constexpr int kBoxLeft = 210, kBoxWidth = 220, kBoxHeight = 30, kPitch = 50, kTop = 10;
constexpr int kBoxRight = kBoxLeft + kBoxWidth;
constexpr std::size_t kLabelLength = 24;  // the characters a box shows of a name

// The first box has its middle at 10 + 15 = 25, the second at 75.
std::int64_t box_middle(ApplicationIndex a) {
  return kTop + static_cast<std::int64_t>(a) * kPitch + kBoxHeight / 2;
}

std::string point(std::int64_t x, std::int64_t y) {
  return number_text(x) + "," + number_text(y);
}

// The title carries the full name, which browsers show as a tooltip, since the visible label may
// be shortened.
void box(std::string& out, const MeasuredSystem& system, ApplicationIndex a) {
  const std::string& name = system.name(a);
  out += "<g class=\"box\"><title>";
  append_html_text(out, name);
  out += "</title><rect x=\"" + number_text(kBoxLeft) + "\" y=\"" +
         number_text(box_middle(a) - kBoxHeight / 2) + "\" width=\"" + number_text(kBoxWidth) +
         "\" height=\"" + number_text(kBoxHeight) + "\" rx=\"4\"></rect><text x=\"" +
         number_text(kBoxLeft + kBoxWidth / 2) + "\" y=\"" + number_text(box_middle(a) + 4) +
         "\" text-anchor=\"middle\">";
  if (name.size() <= kLabelLength) {
    append_html_text(out, name);
  } else {
    // Cut to 23 characters plus the ellipsis, 24 in all. The cut comes before the escaping; the
    // other way round it could split an entity in two.
    append_html_text(out, std::string_view(name).substr(0, kLabelLength - 1));
    out += "&hellip;";
  }
  out += "</text></g>\n";
}

// From the first box to the third: distance 2, bend 40 + 30 = 70, right edge 430, so the control
// points lie at x = 500. The curve starts at y = 30 and ends at y = 120, and its label stands at x
// = 486, y = 79.
void arrow(std::string& out, const MeasuredSystem& system, const SystemLink& link) {
  const bool down = link.to > link.from;
  // The smaller index is taken from the larger, so the result cannot wrap around if the index type
  // is unsigned.
  const std::int64_t distance = down ? static_cast<std::int64_t>(link.to - link.from)
                                     : static_cast<std::int64_t>(link.from - link.to);
  // The limit is reached at distance 6, 40 + 150 = 190; arrows that reach further share that bend
  // and stay inside the picture.
  const std::int64_t bend = std::min<std::int64_t>(40 + 30 * (distance - 1), 190);
  const std::int64_t side = down ? 1 : -1;  // to the right or to the left of the boxes
  const std::int64_t edge = down ? kBoxRight : kBoxLeft;
  // It leaves a box below its middle and enters one above its middle.
  const std::int64_t y0 = box_middle(link.from) + (down ? 5 : -5);
  const std::int64_t y1 = box_middle(link.to) + (down ? -5 : 5);
  const std::int64_t far = edge + side * bend;
  out += "<g class=\"arrow\" data-from=\"" + application_id(link.from) + "\" data-to=\"" +
         application_id(link.to) + "\" data-procedures=\"" + number_text(link.procedures) +
         "\"><title>";
  append_html_text(out, system.name(link.from));
  out += " uses ";
  append_html_text(out, system.name(link.to));
  out += ": " + grouped_number(link.procedures) +
         (link.procedures == 1 ? " procedure" : " procedures") + "</title>";
  // The line stops 8 units short of the box and the head is 9 long, so they overlap by 1: no gap
  // shows, and the line does not blunt the tip.
  out += "<path class=\"link\" d=\"M" + point(edge, y0) + " C" + point(far, y0) + " " +
         point(far, y1) + " " + point(edge + side * 8, y1) + "\"></path>";
  out += "<polygon class=\"head\" points=\"" + point(edge, y1) + " " +
         point(edge + side * 9, y1 - 4) + " " + point(edge + side * 9, y1 + 4) + "\"></polygon>";
  // The label at the bend's furthest point (three quarters of the control
  // points' distance from the boxes).
  out += "<text x=\"" + number_text(edge + side * (bend * 3 / 4 + 4)) + "\" y=\"" +
         number_text((y0 + y1) / 2 + 4) + "\" text-anchor=\"" + (down ? "start" : "end") + "\">" +
         grouped_number(link.procedures) + "</text></g>\n";
}

void picture(std::string& out, const MeasuredSystem& system) {
  // Two margins and one pitch per box, less the gap that would follow the last one: 3 applications
  // need 20 + 150 - 20 = 150.
  const std::int64_t height = kTop * 2 +
                              static_cast<std::int64_t>(system.applications.size()) * kPitch -
                              (kPitch - kBoxHeight);
  out += "<figure><svg class=\"links\" role=\"img\" viewBox=\"0 0 " + number_text(kWidth) + " " +
         number_text(height) + "\" width=\"" + number_text(kWidth) + "\" height=\"" +
         number_text(height) +
         "\"><title>The applications in command-line order, with an arrow from each one to each "
         "application that its imports were found in, labelled with their number</title>\n";
  // Boxes first: SVG paints later elements over earlier ones, so an arrow's head stays visible
  // where it touches a box.
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a)
    box(out, system, a);
  for (const SystemLink& link : system.links)
    arrow(out, system, link);
  out += "</svg></figure>\n";
}

// The text goes in unescaped, so it must be fixed wording or ready markup, not a name from the
// sources.
std::string none_note(const char* text) {
  return std::string("<p class=\"note\">") + text + "</p>\n";
}

}  // namespace

// Index 0 becomes \"a1\". The leading letter lets a style rule select the id directly, which a
// leading digit would not.
std::string application_id(ApplicationIndex a) {
  std::string id = "a";
  id += number_text(static_cast<std::int64_t>(a) + 1);
  return id;
}

std::string application_prefix(ApplicationIndex a) {
  return application_id(a) + "-";
}

// Without a section the link leads to the application as a whole, \"#a2\"; with \"files\" it leads
// to \"#a2-files\". The section must not be null, as its first character is read, and has to be an
// id that the application's part writes. The name is escaped here, so callers insert the result
// unchanged.
std::string application_link(const MeasuredSystem& system, ApplicationIndex a,
                             const char* section) {
  std::string link = "<a href=\"#" + application_id(a);
  if (*section != '\0') link += std::string("-") + section;
  link += "\">";
  append_html_text(link, system.name(a));
  link += "</a>";
  return link;
}

void append_links_section(std::string& out, const MeasuredSystem& system) {
  append_section_start(out, "system-links", "Links between the applications");
  out +=
      "<p class=\"note\">An arrow from one application to another: the first uses the second, "
      "with the number of its imports that were found there (where they were found, not the DLL "
      "they name).</p>\n";
  // Without links the note appears and the picture still shows the boxes; only the table is left
  // out.
  if (system.links.empty()) out += none_note("No import of one application was found in another.");
  out += "<div class=\"pair\">\n";
  picture(out, system);
  if (!system.links.empty()) {
    SortableTable table(out, "system-link-table", "The links, by the application that uses",
                        {{"From", false}, {"To", false}, {"Procedures"}});
    for (const SystemLink& link : system.links) {
      table.row();
      table.row_heading_markup(application_link(system, link.from));
      table.markup(application_link(system, link.to));
      table.number(link.procedures);
    }
    // Ended before the enclosing div is closed, as both write to the same string.
    table.end();
  }
  out += "</div>\n</section>\n";
}

// Three parts, each with its heading in any case, followed by either a sentence that there is
// nothing to list or the list itself. An empty part thus reads as a result and not as an omission.
void append_matching_section(std::string& out, const MeasuredSystem& system) {
  append_section_start(out, "system-matching", "How the imports were matched");
  out +=
      "<p class=\"note\">An import is a row of one application, not processed, whose module "
      "file is the DLL or LIB of another application of the system. It counts where the "
      "procedure was found, and no more in the application that declares it.</p>\n";

  out += "<h3>Imports not found where they are declared</h3>\n";
  if (system.messages.empty()) {
    out += none_note("Every import was found in the application that it is declared from.");
  } else {
    out += "<ol class=\"messages\" id=\"system-messages\">\n";
    for (const std::string& line : system.messages) {
      out += "<li><code>";
      // Messages can contain names from the sources, so they are escaped before they go into the
      // page.
      append_html_text(out, line);
      out += "</code></li>\n";
    }
    out += "</ol>\n";
  }

  out += "<h3>Module files outside the system</h3>\n";
  if (system.outside.empty()) {
    out += none_note("Every DLL or LIB that a row names is an application of the system.");
  } else {
    out +=
        "<p class=\"note\">DLLs and LIBs that rows name and that are no application of the "
        "system: their rows count as in their application's own run.</p>\n";
    SortableTable table(out, "system-outside-table", "Module files outside the system",
                        {{"Application", false}, {"Module file", false}, {"Procedures"}});
    for (const OutsideModule& module : system.outside) {
      table.row();
      // Leads to the procedures of the application that names the module, because the module
      // itself has no section on the page.
      table.row_heading_markup(application_link(system, module.from, "procedures"));
      table.text(module.module_file);
      table.number(module.procedures);
    }
    table.end();
  }

  out += "<h3>Names defined more than once</h3>\n";
  if (system.defined_more_than_once.empty()) {
    out += none_note("No procedure or class name is defined in more than one application.");
  } else {
    out +=
        "<p class=\"note\">Procedures or classes of the same name in several applications: "
        "each counts in its own application.</p>\n";
    SortableTable table(out, "system-repeated-table", "Names defined more than once, by name",
                        {{"Name", false}, {"Applications", false}});
    for (const RepeatedDefinition& repeated : system.defined_more_than_once) {
      table.row();
      table.row_heading(repeated.name);
      // The links are joined into one cell, with a comma before each but the first. It goes in
      // through markup(), as the names are already escaped, whereas the repeated name itself is
      // passed on as it is.
      std::string applications;
      for (ApplicationIndex a : repeated.applications) {
        if (!applications.empty()) applications += ", ";
        applications += application_link(system, a, "procedures");
      }
      table.markup(applications);
    }
    table.end();
  }
  out += "</section>\n";
}

}  // namespace quantor
