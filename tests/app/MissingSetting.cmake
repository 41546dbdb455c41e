# Runs the app with the development settings minus one required key: it must refuse to start
# and name the key. -DAPP=<vantoria> -DSOURCE=<source root> -DOUT=<settings file to write>
file(READ ${SOURCE}/config/development.json settings)
string(JSON settings REMOVE "${settings}" envelopeSigningKey)
file(WRITE ${OUT} "${settings}")
execute_process(COMMAND ${APP} --headless --first-run --script /dev/null --config ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the app started without a signing key")
endif()
if(NOT err MATCHES "missing setting \"envelopeSigningKey\"")
  message(FATAL_ERROR "no message naming the missing setting: ${err}")
endif()
