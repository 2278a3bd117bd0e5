SECTIONS {
  .ram 0x1000 (NOLOAD) : { *(.ram) }
  .rom 0x4000 : { *(.rom) }
  .vectors 0xFFFE : { *(.vectors) }
  /DISCARD/ : { *(.text) *(.data) *(.bss) }
}
