return { text = "hello from a signed, encrypted script file" }
