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
if(NOT PELTO_XVFB_RUN)
  return()
endif()

# PeltoApp.<name>: a script that drives the program through an Xvfb screen of
# the given size, given the program, a scratch home (test-home/<home>) and any
# further arguments. The script fails, saying so, where xdotool or xset
# (scripts/setup.sh) are missing.
function(pelto_x_script_test name script screen home)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "TIMEOUT;XVFB_ARGS" "ARGS")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME PeltoApp.${name}
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 ${screen}x24 ${arg_XVFB_ARGS}"
            bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script} $<TARGET_FILE:PeltoApp>
            ${CMAKE_BINARY_DIR}/test-home/${home} ${arg_ARGS})
  set_tests_properties(PeltoApp.${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
endfunction()

# PeltoApp.<name>: the tests_app cases of one suite in a real window on an Xvfb
# screen, switched on by the environment variable `switch`; further arguments
# are more of the test's environment.
function(pelto_x_gtest name suite screen switch)
  add_test(NAME PeltoApp.${name}
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 ${screen}x24"
            $<TARGET_FILE:tests_app> --gtest_filter=${suite}.*)
  set(environment ${switch}=1 ${ARGN})
  set_tests_properties(PeltoApp.${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 120)
endfunction()

foreach(screen 800x480 1366x768 1920x1080)
  add_test(NAME PeltoApp.WindowOnScreen.${screen}
    COMMAND ${PELTO_XVFB_RUN} -a -s "-screen 0 ${screen}x24"
            $<TARGET_FILE:tests_app> --gtest_filter=WindowOnScreen.*)
  set_tests_properties(PeltoApp.WindowOnScreen.${screen} PROPERTIES
    ENVIRONMENT "PELTO_SCREEN_TEST=${screen}" TIMEOUT 120)
endforeach()

pelto_x_script_test(SecondStartAndLogFile second_start_test.sh 1280x1024 second-start)

# A job started while the window runs leaves the synths to it (exit status 4).
pelto_x_script_test(JobWhileTheWindowRuns job_while_window_test.sh 1280x1024 job-while-window)

# A hostile library file is kept as a broken one; the app starts normally.
foreach(kind self-naming-entity deep-nesting pipe too-big)
  pelto_x_script_test(HostileLibraryFile.${kind} hostile_library_test.sh 1280x1024 hostile-library-${kind}
                      ARGS ${kind})
endforeach()

# A bank send started with clicks goes on to its end, each slot written and
# the end sent once, while a second synth is plugged in beside it.
pelto_x_script_test(BankSendWhileASynthIsPlugged bank_send_replug_test.sh 1280x1024 bank-send-replug TIMEOUT 180)

# The LIVE page played from the computer keyboard through the X server, with
# its auto-repeat on: a held key, and the click that gives the page the keys.
pelto_x_script_test(LiveKeysThroughX live_keys_test.sh 1366x768 live-keys XVFB_ARGS "-ardelay 150 -arinterval 30")

# An edit undone and redone with real key presses, wherever the focus is.
pelto_x_script_test(UndoKeysThroughX undo_keys_test.sh 1366x768 undo-keys)

# Ctrl+F from a page's control, from SETTINGS and from LIVE opens the library
# view and its search, with real key presses.
pelto_x_script_test(FindKeysThroughX find_keys_test.sh 1366x768 find-keys)

# With the audition on, Down steps through a USER bank with real key presses:
# each step loads the row's patch into the demo synth and plays one note.
pelto_x_script_test(AuditionKeysThroughX audition_keys_test.sh 1366x768 audition-keys)

# The UI scale stepped with Ctrl+= through the X server: the window grows, a
# click where a control now lies reaches the demo synth, and the scale is kept.
pelto_x_script_test(ScaleKeysThroughX scale_keys_test.sh 2560x1440 scale-keys)

# A synth backup taken with clicks (HISTORY, BACKUP SYNTH), a bank send over
# the synth's slots, then RESTORE TO SYNTH of the backup taken before the send
# and a bank receive: the synth answers with its first 16 patches byte for
# byte, and the library's bank then holds what the backup file holds. The demo
# synth answers 100 ms late, as hardware does.
pelto_x_script_test(SynthBackupRestoredThroughX synth_backup_restore_test.sh 1366x768 synth-backup-restore ARGS 100)

# Tooltips exist only while the mouse is over the window: the pointer moved
# through the X server, into the window, between its buttons and out again.
# Under the sanitizer suite its process reports what the X library (loaded and
# unloaded by JUCE, so only "<unknown module>" frames) keeps after the pointer
# was moved through the server: not ours, and not what this test is about.
pelto_x_gtest(HoverTooltipsOnScreen HoverTooltipsOnScreen 1366x768 PELTO_HOVER_TEST
              "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1")

# The PRESET page in a real window: a file dropped onto a USER list row, the
# question that follows answered with Return, and Ctrl+F, typing, Return and
# Escape in the search, all through the X server with xdotool.
pelto_x_gtest(PresetFilesAndSearchThroughX PresetFilesOnScreen 1366x768 PELTO_PRESET_FILES_TEST)

# The MIDI monitor in a real window: Ctrl+M, a line typed into its send box and
# Return, through the X server with xdotool.
pelto_x_gtest(MidiMonitorThroughX MonitorOnScreen 1366x768 PELTO_MONITOR_TEST)

# MIDI learn in a real window: a right-click on CUTOFF and LEARN chosen with the
# keys through the X server, then a simulated controller's knob.
pelto_x_gtest(MidiLearnThroughX MidiLearnOnScreen 1366x768 PELTO_MIDI_LEARN_TEST)
