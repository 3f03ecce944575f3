// Demo data of the supervisor's editors: users with different rights.
#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "demo_rows.h"

namespace tools {

DemoData SupervisorDemoData() {
    DemoData demo;
    demo.files.push_back(
        {core::kUserFileName, core::UserFileLine("AD", core::MakeStoredPassword("demo"), 1) +
                                  core::UserFileLine("JS", core::MakeStoredPassword("shop"), 3) +
                                  core::UserFileLine("RV", core::MakeStoredPassword("view"), 5)});
    return demo;
}

} // namespace tools
