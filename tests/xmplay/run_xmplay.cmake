# Runs xmplay and checks how it ends: cmake -DXMPLAY=path -DARGS="a|b" -DSTATUS=n
#   [-DEMULATOR=program that runs it, for a cross-built xmplay]
#   [-DSTDERR=regex: standard error is one line that matches] [-DSTDOUT=regex]
#   [-DWAV=path -DWAV_BYTES=n: the file written and its size]
string(REPLACE "|" ";" arguments "${ARGS}")
if(DEFINED WAV)
  file(REMOVE "${WAV}")
endif()
execute_process(COMMAND ${EMULATOR} "${XMPLAY}" ${arguments}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; stderr: ${err}")
endif()
if(DEFINED STDERR)
  if(NOT err MATCHES "^xmplay: ${STDERR}\n$")
    message(FATAL_ERROR "stderr is not one line matching '${STDERR}': '${err}'")
  endif()
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "stdout does not match '${STDOUT}': '${out}'")
endif()
if(DEFINED WAV)
  file(SIZE "${WAV}" size)
  file(REMOVE "${WAV}")
  if(NOT size EQUAL WAV_BYTES)
    message(FATAL_ERROR "${WAV} holds ${size} bytes, expected ${WAV_BYTES}")
  endif()
endif()
