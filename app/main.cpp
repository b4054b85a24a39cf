// Datora's program block: answer --help and --version, or name the application, create the
// main window and then the About window, and run the message loop until the main window is
// closed.
#include "app/AboutForm.h"
#include "app/CommandLine.h"
#include "app/FormLayouts.h"
#include "app/MainScreen.h"
#include "app/RegisterCalendarClass.h"
#include "platform/application/Application.h"

int main(int argc, char* argv[]) {
    if (const auto answered = datora::AnswerCommandLine(argc, argv)) {
        return *answered;
    }
    return datora::RunProgram(argc, argv, "datora", [] {
        using datora::Application;
        datora::RegisterCalendarClass();
        Application->Initialize();
        Application->SetTitle("Orlen's Datora");
        Application->CreateForm(datora::MainScreen);
        Application->CreateForm(datora::Aboutfm);
        Application->Run();
    });
}
