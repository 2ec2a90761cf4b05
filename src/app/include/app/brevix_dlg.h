// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "app/board_core.h"
#include "app/connection_controls.h"
#include "app/window_messages.h"
#include "app/window_outer_size.h"
#include "board/row_placement.h"
#include "link/agent_msg_target.h"
#include "settings/clock.h"
#include "settings/layout_file.h"

class CMsflexgrid1;
class GridFit;
class HandOverBatches;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The main window: the connection boxes, Start and Exit, the status line, the three check
// boxes, the queue filter box and the agent grid. Its controls and commands meet the program
// through BoardCore; the server link reaches the window through ConnectionControls and
// WindowMessages, and the reader thread's hand-overs come through here.
class CBrevixDlg final : public QDialog,
                         public LayoutWindow,
                         public QueueFilterSource,
                         public AgentMsgTarget {
    Q_OBJECT

  public:
    // Builds the window from its template and runs its initialisation, which reads the
    // command line argv[1] .. argv[argc - 1]. Message boxes of the initialisation show
    // before the window does.
    CBrevixDlg(int argc, const char* const* argv, const Clock& clock);
    ~CBrevixDlg() override;

    BoardCore& core() { return core_; }
    GridView& grid();
    MessageSink& messages() { return messages_; }
    LinkWindow& linkWindow() { return connection_; }
    LayoutExtensionWindow& viewOptions() { return core_.viewOptions(); }

    GridView::PixelSize getMainWindowSize() const override;
    void setMainWindowSize(int32_t width, int32_t height) override;
    bool isChecked(LayoutCheckBox box) const override;
    void setCheckedAndClick(LayoutCheckBox box, bool checked) override;
    void readQueueFilter(char* out, std::size_t capacity) const override;
    void setQueueFilter(const char* text) override;
    void holdLayoutWork(bool held) override;

    // Safe from any thread: queues the block for the window thread, which hands it to the
    // server link. The block belongs to the window from here on.
    bool postAgentMsg(char* block, int32_t kind, HandOverPlace& place) override;

    // Every row the grid shows, header first, to a CSV file (UTF-8); false when it cannot be
    // written. The context menu's "Export CSV..." asks the user for the file.
    bool exportShownRows(const QString& path) const;

  public slots:
    // The exit command: the Exit button, the Escape key and the close box.
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    // The window's own handlers, rather than event filters: a filter on the window would see
    // each hand-over before event() takes it over from the reader thread.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The About entry of the system menu, where the window system has one (Windows).
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    // The controls the program reads and writes, found once the template is built.
    struct Controls {
        QPushButton* start;
        QPushButton* exit;
        QLineEdit* host;
        QLineEdit* port;
        QLineEdit* refresh;
        QLineEdit* statusLine;
        QLineEdit* queueFilter;
        QCheckBox* hideLoggedOut;
        QCheckBox* showHeldTime;
        QCheckBox* disableRedrawSaveMode;
        GridFit* gridFit;  // owned by the window
    };

    Controls buildControls();
    void connectCommands();
    void addContextMenu();
    void OnInitDialog(int argc, const char* const* argv);
    void OnCheckBox(LayoutCheckBox box);
    void OnAbout();
    void OnExportCsv();

    QCheckBox* checkBox(LayoutCheckBox box) const;

    CMsflexgrid1* grid_;  // adopted at its place in the template
    Controls controls_;
    QTimer refreshTimer_;
    WindowOuterSize outerSize_;
    WindowMessages messages_;
    ConnectionControls connection_;
    BoardCore core_;
    HandOverBatches* handOvers_;  // owned by the window
    bool filterEdited_ = false;   // the queue box changed since the last refresh
};
