#pragma once
// The one fixed locale of the system. Number and date texts never depend on
// the machine's locale, so a chart looks the same on every server:
//   decimal separator "."  thousands separator ","
//   short date "yyyy-mm-dd" (e.g. 2001-03-05), long date "yyyy-mm-dd"
//   short time "hh:nn" (e.g. 07:05), long time "hh:nn:ss" (e.g. 07:05:09)
//   English month and day names; "AM"/"PM" for 12-hour clocks.

#include <array>
#include <string_view>

namespace plotvane {

inline constexpr char DecimalSeparator = '.';
inline constexpr char ThousandSeparator = ',';
inline constexpr char DateSeparator = '-';
inline constexpr char TimeSeparator = ':';

inline constexpr std::string_view ShortDateFormat = "yyyy-mm-dd";
inline constexpr std::string_view LongDateFormat = "yyyy-mm-dd";
inline constexpr std::string_view ShortTimeFormat = "hh:nn";
inline constexpr std::string_view LongTimeFormat = "hh:nn:ss";
inline constexpr std::string_view TimeAMString = "AM";
inline constexpr std::string_view TimePMString = "PM";

// Index 0 is January (months) or Sunday (days).
inline constexpr std::array<std::string_view, 12> ShortMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array<std::string_view, 12> LongMonthNames = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr std::array<std::string_view, 7> LongDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace plotvane
