# The structure the design relies on: src/ in folders by stage, each
# including only its own folder and the stages below it; no include cycle
# among the modules but image/program <-> image/symtab; leaves that include
# nothing of ours; app/driver.h only for main, the web entry point, the tests
# and the fuzz target; and no writable data of ours in the library (every
# run's state lives in the run's objects).
add_test(NAME include_graph
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/structure/include_graph.py ${PROJECT_SOURCE_DIR}/src)
add_test(NAME no_mutable_state
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/structure/mutable_state.py $<TARGET_FILE:cpu12core>)
