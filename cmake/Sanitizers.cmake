# Sanitizer builds apply to everything in the tree, JUCE included, so that
# instrumented and uninstrumented code never mix.
if(KORVANA_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
elseif(KORVANA_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC notes in every file that includes <atomic> that TSan does not model
        # std::atomic_thread_fence; nothing of ours uses it.
        add_compile_options(-Wno-tsan)
    endif()
elseif(NOT KORVANA_SANITIZER STREQUAL "")
    message(FATAL_ERROR "KORVANA_SANITIZER must be empty, 'address' or 'thread'")
endif()
