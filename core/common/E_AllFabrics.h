/*
 * Lays the fabric values out as five consecutive blocks of 30, in the order Simple, Knitted,
 * Leather, Pattern, Other. The blocks start at 0, 30, 60, 90 and 120 and the numbers run on
 * without gaps, so a value alone gives both its group and its place in it. The block order matches
 * the values of E_FabricType, where Plain stands for Simple. Renaming a value changes the fabric's
 * id, while renumbering one breaks the block layout.
 */
#pragma once
// The 150 fabrics, known by name ("Knitted12"); a fabric's id is its value's name.

#include "engine/core/Enum.h"

namespace brisal {

// Value = group * 30 + number - 1, with groups counted from 0. Knitted12 is 1 * 30 + 12 - 1 = 41;
// backwards, 41 / 30 = 1 gives Knitted and 41 % 30 + 1 = 12 the number. A block has no room for a
// 31st fabric: Simple31 would be 30, which is Knitted1.
ENGINE_ENUM(E_AllFabrics,
            Simple1 = 0, Simple2 = 1, Simple3 = 2, Simple4 = 3, Simple5 = 4, Simple6 = 5, Simple7 = 6,
            Simple8 = 7, Simple9 = 8, Simple10 = 9, Simple11 = 10, Simple12 = 11, Simple13 = 12, Simple14 = 13,
            Simple15 = 14, Simple16 = 15, Simple17 = 16, Simple18 = 17, Simple19 = 18, Simple20 = 19,
            Simple21 = 20, Simple22 = 21, Simple23 = 22, Simple24 = 23, Simple25 = 24, Simple26 = 25,
            Simple27 = 26, Simple28 = 27, Simple29 = 28, Simple30 = 29, Knitted1 = 30, Knitted2 = 31,
            Knitted3 = 32, Knitted4 = 33, Knitted5 = 34, Knitted6 = 35, Knitted7 = 36, Knitted8 = 37,
            Knitted9 = 38, Knitted10 = 39, Knitted11 = 40, Knitted12 = 41, Knitted13 = 42, Knitted14 = 43,
            Knitted15 = 44, Knitted16 = 45, Knitted17 = 46, Knitted18 = 47, Knitted19 = 48, Knitted20 = 49,
            Knitted21 = 50, Knitted22 = 51, Knitted23 = 52, Knitted24 = 53, Knitted25 = 54, Knitted26 = 55,
            Knitted27 = 56, Knitted28 = 57, Knitted29 = 58, Knitted30 = 59, Leather1 = 60, Leather2 = 61,
            Leather3 = 62, Leather4 = 63, Leather5 = 64, Leather6 = 65, Leather7 = 66, Leather8 = 67,
            Leather9 = 68, Leather10 = 69, Leather11 = 70, Leather12 = 71, Leather13 = 72, Leather14 = 73,
            Leather15 = 74, Leather16 = 75, Leather17 = 76, Leather18 = 77, Leather19 = 78, Leather20 = 79,
            Leather21 = 80, Leather22 = 81, Leather23 = 82, Leather24 = 83, Leather25 = 84, Leather26 = 85,
            Leather27 = 86, Leather28 = 87, Leather29 = 88, Leather30 = 89, Pattern1 = 90, Pattern2 = 91,
            Pattern3 = 92, Pattern4 = 93, Pattern5 = 94, Pattern6 = 95, Pattern7 = 96, Pattern8 = 97,
            Pattern9 = 98, Pattern10 = 99, Pattern11 = 100, Pattern12 = 101, Pattern13 = 102, Pattern14 = 103,
            Pattern15 = 104, Pattern16 = 105, Pattern17 = 106, Pattern18 = 107, Pattern19 = 108,
            Pattern20 = 109, Pattern21 = 110, Pattern22 = 111, Pattern23 = 112, Pattern24 = 113,
            Pattern25 = 114, Pattern26 = 115, Pattern27 = 116, Pattern28 = 117, Pattern29 = 118,
            Pattern30 = 119, Other1 = 120, Other2 = 121, Other3 = 122, Other4 = 123, Other5 = 124,
            Other6 = 125, Other7 = 126, Other8 = 127, Other9 = 128, Other10 = 129, Other11 = 130,
            Other12 = 131, Other13 = 132, Other14 = 133, Other15 = 134, Other16 = 135, Other17 = 136,
            Other18 = 137, Other19 = 138, Other20 = 139, Other21 = 140, Other22 = 141, Other23 = 142,
            Other24 = 143, Other25 = 144, Other26 = 145, Other27 = 146, Other28 = 147, Other29 = 148,
            Other30 = 149)

} // namespace brisal
