// SPDX-License-Identifier: MIT
#include "app/brevix_app.h"
#include "app/program_information.h"

int main(int argc, char** argv) {
    // Answered before the application object exists, so no display is needed for them.
    if (InformationRequest request = informationRequested(argc, argv);
        request != InformationRequest::None) {
        return printInformation(request, stdout);
    }
    CBrevixApp app(argc, argv);
    return app.InitInstance();
}
