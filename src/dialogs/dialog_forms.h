#pragma once
#include <span>
#include <string_view>

#include "forms/form.h"

namespace dji {

struct Program;

// The designs of the program's forms, each defined in its own unit with its events.
extern const FormDesign H1DJIM6;  // main menu
extern const FormDesign H1DJIM1;  // chart options
extern const FormDesign H1DJIM2;  // reversal percent and dates
extern const FormDesign H1DJIM3;  // reversal percent
extern const FormDesign H1DJIM4;  // dates

// The Click procedure of a command button or an option button.
struct DialogClick {
    std::string_view control;
    void (*click)(Program&) = nullptr;
};

void attachClicks(Program& program, Form& form, std::span<const DialogClick> clicks);

void attachH1DJIM6(Program& program);
void attachH1DJIM1(Program& program);
void attachH1DJIM2(Program& program);
void attachH1DJIM3(Program& program);
void attachH1DJIM4(Program& program);

// The Exit buttons: ends the program at once.
[[noreturn]] void endProgram(Program& program);

}  // namespace dji
