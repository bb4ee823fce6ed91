# Linking a suite under a sanitizer holds 3 to 4 GiB (each carries the whole client), so a
# parallel build runs its links in a pool sized to the memory it may use: eight links at once
# were killed on a machine of 24 GiB. QV_LINK_JOBS overrides the size.

# The memory of the machine, or the limit of the container the build runs in when that is lower.
function(qv_usable_memory_mib out)
  cmake_host_system_information(RESULT mib QUERY TOTAL_PHYSICAL_MEMORY)
  foreach(limit_file /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes)
    if(EXISTS ${limit_file})
      file(READ ${limit_file} limit)
      string(STRIP "${limit}" limit)
      # "max", or a number near 2^63, means no limit.
      string(LENGTH "${limit}" digits)
      if(limit MATCHES "^[0-9]+$" AND digits LESS 19)
        math(EXPR limit_mib "${limit} / 1048576")
        if(limit_mib LESS mib)
          set(mib ${limit_mib})
        endif()
      endif()
    endif()
  endforeach()
  set(${out} ${mib} PARENT_SCOPE)
endfunction()

qv_usable_memory_mib(QV_MEMORY_MIB)
math(EXPR QV_LINK_JOBS_BY_MEMORY "${QV_MEMORY_MIB} / 5120")
if(QV_LINK_JOBS_BY_MEMORY LESS 1)
  set(QV_LINK_JOBS_BY_MEMORY 1)
endif()
set(QV_LINK_JOBS ${QV_LINK_JOBS_BY_MEMORY} CACHE STRING "links run at once (default: one per 5 GiB of memory)")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS qv_link=${QV_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK qv_link)
