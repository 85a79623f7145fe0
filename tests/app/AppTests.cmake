# Tests of the program as a user starts it, and of its window on real (Xvfb)
# screens of three sizes. Included from tests/CMakeLists.txt.

add_test(NAME PeltoApp.CommandLine
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_test.sh $<TARGET_FILE:PeltoApp> ${PROJECT_VERSION})

# The jobs of the command line (--list, --backup, --send-bank, --update-firmware)
# run as processes without a display: outputs, files and exit codes.
add_test(NAME PeltoApp.CommandLineJobs
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_jobs_test.sh $<TARGET_FILE:PeltoApp>
          ${CMAKE_BINARY_DIR}/test-home/command-line-jobs $<TARGET_FILE:pelto_demo_firmware>)
set_tests_properties(PeltoApp.CommandLineJobs PROPERTIES TIMEOUT 300)

find_program(PELTO_XVFB_RUN xvfb-run)
if(PELTO_XVFB_RUN)
  foreach(screen 800x480 1366x768 1920x1080)
    add_test(NAME PeltoApp.WindowOnScreen.${screen}
      COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 ${screen}x24"
              $<TARGET_FILE:tests_app> --gtest_filter=WindowOnScreen.*)
    set_tests_properties(PeltoApp.WindowOnScreen.${screen} PROPERTIES
      ENVIRONMENT "PELTO_SCREEN_TEST=${screen}" TIMEOUT 120)
  endforeach()

  add_test(NAME PeltoApp.SecondStartAndLogFile
    COMMAND ${PELTO_XVFB_RUN} -a bash ${CMAKE_CURRENT_LIST_DIR}/second_start_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/second-start)
  set_tests_properties(PeltoApp.SecondStartAndLogFile PROPERTIES TIMEOUT 120)

  # A job started while the window runs leaves the synths to it (exit status 4).
  add_test(NAME PeltoApp.JobWhileTheWindowRuns
    COMMAND ${PELTO_XVFB_RUN} -a bash ${CMAKE_CURRENT_LIST_DIR}/job_while_window_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/job-while-window)
  set_tests_properties(PeltoApp.JobWhileTheWindowRuns PROPERTIES TIMEOUT 120)

  # A hostile library file is kept as a broken one; the app starts normally.
  foreach(kind self-naming-entity deep-nesting pipe too-big)
    add_test(NAME PeltoApp.HostileLibraryFile.${kind}
      COMMAND ${PELTO_XVFB_RUN} -a bash ${CMAKE_CURRENT_LIST_DIR}/hostile_library_test.sh $<TARGET_FILE:PeltoApp>
              ${CMAKE_BINARY_DIR}/test-home/hostile-library-${kind} ${kind})
    set_tests_properties(PeltoApp.HostileLibraryFile.${kind} PROPERTIES TIMEOUT 120)
  endforeach()

  # A bank send started with clicks goes on to its end, each slot written and
  # the end sent once, while a second synth is plugged in beside it.
  add_test(NAME PeltoApp.BankSendWhileASynthIsPlugged
    COMMAND ${PELTO_XVFB_RUN} -a bash ${CMAKE_CURRENT_LIST_DIR}/bank_send_replug_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/bank-send-replug)
  set_tests_properties(PeltoApp.BankSendWhileASynthIsPlugged PROPERTIES TIMEOUT 180)
endif()

# The LIVE page played from the computer keyboard through the X server, with
# its auto-repeat on: a held key, and the click that gives the page the keys.
# It fails, saying so, where xdotool or xset (scripts/setup.sh) are missing.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.LiveKeysThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24 -ardelay 150 -arinterval 30"
            bash ${CMAKE_CURRENT_LIST_DIR}/live_keys_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/live-keys)
  set_tests_properties(PeltoApp.LiveKeysThroughX PROPERTIES TIMEOUT 120)
endif()

# An edit undone and redone with real key presses, wherever the focus is.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.UndoKeysThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            bash ${CMAKE_CURRENT_LIST_DIR}/undo_keys_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/undo-keys)
  set_tests_properties(PeltoApp.UndoKeysThroughX PROPERTIES TIMEOUT 120)
endif()

# Ctrl+F from a page's control, from SETTINGS and from LIVE opens the library
# view and its search, with real key presses.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.FindKeysThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            bash ${CMAKE_CURRENT_LIST_DIR}/find_keys_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/find-keys)
  set_tests_properties(PeltoApp.FindKeysThroughX PROPERTIES TIMEOUT 120)
endif()

# With the audition on, Down steps through a USER bank with real key presses:
# each step loads the row's patch into the demo synth and plays one note.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.AuditionKeysThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            bash ${CMAKE_CURRENT_LIST_DIR}/audition_keys_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/audition-keys)
  set_tests_properties(PeltoApp.AuditionKeysThroughX PROPERTIES TIMEOUT 120)
endif()

# The UI scale stepped with Ctrl+= through the X server: the window grows, a
# click where a control now lies reaches the demo synth, and the scale is kept.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.ScaleKeysThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 2560x1440x24"
            bash ${CMAKE_CURRENT_LIST_DIR}/scale_keys_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/scale-keys)
  set_tests_properties(PeltoApp.ScaleKeysThroughX PROPERTIES TIMEOUT 120)
endif()

# Tooltips exist only while the mouse is over the window: the pointer moved
# through the X server, into the window, between its buttons and out again.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.HoverTooltipsOnScreen
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            $<TARGET_FILE:tests_app> --gtest_filter=HoverTooltipsOnScreen.*)
  # Under the sanitizer suite its process reports what the X library (loaded and
  # unloaded by JUCE, so only "<unknown module>" frames) keeps after the pointer
  # was moved through the server: not ours, and not what this test is about.
  set_tests_properties(PeltoApp.HoverTooltipsOnScreen PROPERTIES
    ENVIRONMENT "PELTO_HOVER_TEST=1;ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1"
    TIMEOUT 120)
endif()

# The PRESET page in a real window: a file dropped onto a USER list row, the
# question that follows answered with Return, and Ctrl+F, typing, Return and
# Escape in the search, all through the X server with xdotool.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.PresetFilesAndSearchThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            $<TARGET_FILE:tests_app> --gtest_filter=PresetFilesOnScreen.*)
  set_tests_properties(PeltoApp.PresetFilesAndSearchThroughX PROPERTIES
    ENVIRONMENT "PELTO_PRESET_FILES_TEST=1" TIMEOUT 120)
endif()

# The MIDI monitor in a real window: Ctrl+M, a line typed into its send box and
# Return, through the X server with xdotool.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.MidiMonitorThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            $<TARGET_FILE:tests_app> --gtest_filter=MonitorOnScreen.*)
  set_tests_properties(PeltoApp.MidiMonitorThroughX PROPERTIES
    ENVIRONMENT "PELTO_MONITOR_TEST=1" TIMEOUT 120)
endif()

# MIDI learn in a real window: a right-click on CUTOFF and LEARN chosen with the
# keys through the X server, then a simulated controller's knob.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.MidiLearnThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            $<TARGET_FILE:tests_app> --gtest_filter=MidiLearnOnScreen.*)
  set_tests_properties(PeltoApp.MidiLearnThroughX PROPERTIES
    ENVIRONMENT "PELTO_MIDI_LEARN_TEST=1" TIMEOUT 120)
endif()

# A synth backup taken with clicks (HISTORY, BACKUP SYNTH), a bank send over
# the synth's slots, then RESTORE TO SYNTH of the backup taken before the send
# and a bank receive: the synth answers with its first 16 patches byte for
# byte, and the library's bank then holds what the backup file holds. The demo
# synth answers 100 ms late, as hardware does.
if(PELTO_XVFB_RUN)
  add_test(NAME PeltoApp.SynthBackupRestoredThroughX
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 1366x768x24"
            bash ${CMAKE_CURRENT_LIST_DIR}/synth_backup_restore_test.sh $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/synth-backup-restore 100)
  set_tests_properties(PeltoApp.SynthBackupRestoredThroughX PROPERTIES TIMEOUT 120)
endif()
